X = 5
S X, F(0)
PRINT "X = "; X; ", V$ = "; V$
SUB S(P, Q)
  PRINT "P ="; P; ", Q ="; Q
  P = 99
END SUB
FUNCTION F(A)
  ERASE X
  V$ = "v"
  F = 2
END FUNCTION
