FOR I = 1 TO 2
  GOSUB Show
NEXT I
END
PRINT "never"
Show:
  PRINT "second"; I
  GOSUB Deeper
RETURN
Deeper:
  PRINT "deeper"
RETURN
