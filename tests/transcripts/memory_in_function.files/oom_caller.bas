B$ = "caller"
PRINT "["; B$ + F$(0) + "]"
PRINT "K$ = "; K$
FUNCTION F$(X)
  ON ERROR IGNORE
  DIM HUGE(70000)
  K$ = "made after the error"
  F$ = "+result"
END FUNCTION
