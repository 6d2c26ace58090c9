FOR K% = 1 TO 3
  X = X + K%
  PRINT X
  ERASE X
  X$ = "s"
  X$ = X$ + "t"
  PRINT X$
  ERASE X$
NEXT K%
FOR J = 1 TO 3
  PRINT J
  IF J = 2 THEN ERASE J
NEXT J
PRINT "end"
