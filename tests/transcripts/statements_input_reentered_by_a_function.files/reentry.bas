' A subscript whose FUNCTION prints or reads a line must not disturb the
' fields of the line INPUT is still spreading over its variables.
DIM A(3)
D$ = ""
INPUT A(Loud(1)), B$
PRINT A(1); "|"; B$; "|"
INPUT A(Query(2)), C$
PRINT A(2); "|"; C$; "|"; D$
END
FUNCTION Loud(X)
  PRINT 123456.789;
  Loud = X
END FUNCTION
FUNCTION Query(X)
  LINE INPUT "inner: "; D$
  Query = X
END FUNCTION
