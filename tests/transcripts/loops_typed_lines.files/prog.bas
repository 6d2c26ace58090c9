FOR I = 1 TO 3
  PRINT "I="; I
  IF I < 3 THEN END
NEXT I
PRINT "program loop done"
