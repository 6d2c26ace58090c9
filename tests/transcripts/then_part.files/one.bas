FOR I = 1 TO 3
  IF I < 3 THEN S = S + I ELSE PRINT "one: third"; S
  IF I = 1 THEN PRINT "one: first" ELSE PRINT "one: later"
NEXT I
