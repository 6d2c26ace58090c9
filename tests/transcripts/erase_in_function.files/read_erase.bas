A$ = "hello"
PRINT A$ + F$(0)
A$ = "same"
IF A$ = F$(1) THEN PRINT "equal" ELSE PRINT "not equal"
DIM A$(2)
A$(1) = "abcdef"
PRINT Left$(A$(1), G(0))
FUNCTION F$(K)
  ERASE A$
  C$ = "overwrite"
  IF K = 0 THEN F$ = "x" ELSE F$ = "same"
END FUNCTION
FUNCTION G(K)
  ERASE A
  D$ = "dddddd"
  G = 3
END FUNCTION
