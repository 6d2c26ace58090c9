A$ = "hello"
PRINT "["; A$ + F$(0); "]"
PRINT "["; "left" + F$(0) + "right"; "]"
PRINT "X ="; X; ", A$ = ["; A$; "]"
FUNCTION F$(K)
  F$ = "lost"
  CLEAR
  X = 5
  B$ = "bbbbbbbb"
END FUNCTION
