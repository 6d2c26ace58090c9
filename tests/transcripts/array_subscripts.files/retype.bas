DIM A(5), B$(2)
A(2) = 22: A(3) = 33: B$(1) = "b"
J = 2
FOR K% = 1 TO 2
  PRINT A(J); A(J + 1); B$(J - 1)
  OPTION DEFAULT INTEGER
NEXT K%
