X = F(0)
PRINT "Y$ = "; Y$; ", X = "; X
FUNCTION F(A)
  ERASE X
  Y$ = "a"
  F = 1
END FUNCTION
