A$ = "hello" + F$(1)
PRINT A$
PRINT "G$ = "; G$
FUNCTION F$(X)
  ON ERROR SKIP
  DIM BIG$(3000)
  G$ = "global"
  F$ = "abc"
END FUNCTION
