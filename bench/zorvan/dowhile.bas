T = 0
Y = 0.5
DO WHILE Y < 1000
  X = 0.25
  DO WHILE X < 1000
    T = T + X * Y / (X + Y)
    X = X + 1.5
  LOOP
  Y = Y + 1.25
LOOP
PRINT INT(T)
QUIT
