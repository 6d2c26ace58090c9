TRON
FOR I = 1 TO 2
  GOSUB Alone
NEXT I
GOSUB Twice
TROFF
END
Alone:

  PRINT "alone"; I
RETURN
Twice:
Again:
  PRINT "twice"
RETURN
