' One-line IFs with an ELSE; each runs several times, both ways
SUB Greet(W$)
  PRINT "hello "; W$
END SUB
FUNCTION Twice(N)
  Twice = N * 2
END FUNCTION
FOR I = 1 TO 4
  IF I MOD 2 = 0 THEN A = A + I ELSE B = B + I
  IF I > 2 THEN PRINT "big: ELSE"; I ELSE PRINT "small: x"; I
  IF I = 3 THEN PRINT "a:b", "ELSE" ELSE PRINT "c" + ":" + "d"
  IF I < 3 THEN Greet "then" + Str$(I) ELSE Greet "else"
  IF I <> 2 THEN C = C + Twice(I) ELSE C = C - 1 ' a comment that says ELSE PRINT
  IF I = 2 THEN PRINT "noted" ' ELSE PRINT "in the comment"
  IF I = 1 THEN GOSUB Sub1 ELSE IF I = 2 THEN PRINT "nested then" ELSE PRINT "nested else"
  IF I > 1 THEN IF I > 3 THEN PRINT "inner then" ELSE PRINT "inner else"
  IF I = 4 THEN GOTO Done ELSE PRINT "on"; : PRINT " and on"
  IF I = 3 THEN GOSUB Sub2 ELSE PRINT "no gosub"
NEXT I
Done:
PRINT A; B; C
IF A = 6 THEN PRINT "six" ELSE PRINT "not six"
END
Sub1:
  IF I = 1 THEN RETURN ELSE PRINT "not returned"
  PRINT "never"
Sub2:
  PRINT "in sub2"
  IF I = 3 THEN RETURN ELSE RETURN
