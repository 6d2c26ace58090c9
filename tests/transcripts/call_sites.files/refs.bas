SUB Bump(V)
  V = V + 1
END SUB
SUB Outer
  LOCAL L
  L = 5
  FOR J = 1 TO 3
    Bump L
  NEXT J
  PRINT "local"; L
  Bump A(2)
END SUB
SUB Sum(B(), N)
  T = 0
  FOR J = 1 TO N
    T = T + B(J)
  NEXT J
  PRINT "sum"; T
END SUB
SUB P(X, Y, Z)
  PRINT "p"; X; Y; Z
END SUB
DIM A(3)
FOR I = 1 TO 3
  Bump A(I)
  Bump A(I)
NEXT I
Outer
Outer
PRINT A(1); A(2); A(3)
M = 3
FOR I = 1 TO 2
  Sum A(), M
  ERASE A
  DIM A(5)
  A(5) = 50
  M = 5
NEXT I
FOR I = 1 TO 2
  P I, , I
  P I
NEXT I
