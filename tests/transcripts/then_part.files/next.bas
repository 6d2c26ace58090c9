FOR I = 1 TO 3
  PRINT "i"; I
  IF I < 5 THEN NEXT I ELSE PRINT "else"
NEXT I
PRINT "after"
