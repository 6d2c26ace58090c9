DIM A(31)
A(0) = F(0)
PRINT "B$ = "; B$
FUNCTION F(Z)
  ERASE A
  B$ = "hello"
  F = 3
END FUNCTION
