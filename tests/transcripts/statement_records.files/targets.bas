SUB S(N)
  IF N = 2 THEN LOCAL X
  X = N * 10
  PRINT "in"; N; X
END SUB
X = 1
FOR K = 1 TO 3
  S K
  PRINT "out"; X
NEXT K
GOSUB Fill
PRINT "after"; Y
Fill:
  Y = Y + 1
RETURN
