' A command after ELSE is no THEN keyword, even when its code has the same value
IF 0 THEN
  IF 1 GOTO 100 ELSE WEND
ELSE
  PRINT "else branch"
END IF
IF 1 THEN
  PRINT "then branch"
ELSE
  IF 1 GOTO 100 ELSE WEND
END IF
100 PRINT "done"
