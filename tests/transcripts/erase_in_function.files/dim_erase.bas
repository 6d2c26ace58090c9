DIM X = F(0)
PRINT "W$ = "; W$
FUNCTION F(A)
  ERASE X
  W$ = "w"
  F = 7
END FUNCTION
