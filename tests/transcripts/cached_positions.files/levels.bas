SUB S(N)
  IF N = 2 THEN LOCAL X: X = 5
  PRINT X; A(N)
END SUB
DIM A(3)
A(1) = 10: A(2) = 20
X = 1
FOR K = 1 TO 3
  S K
NEXT K
ERASE A
DIM A$(3)
A$(2) = "two"
FOR K = 1 TO 2
  PRINT A$(K + 1)
NEXT K
