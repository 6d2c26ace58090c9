' NEXT and LOOP as the then-part of a one-line IF with ELSE
FOR I = 1 TO 4
  IF I < 3 THEN NEXT I ELSE PRINT "I reached"; I : PRINT "same line"
NEXT I
PRINT "after"; I
FOR I = 1 TO 2
  IF I < 3 THEN NEXT I ELSE PRINT "never"
  PRINT "finished in the then-part"; I
  GOTO LOOPS
NEXT I
LOOPS:
K = 0
DO
  K = K + 1
  IF K < 3 THEN LOOP ELSE PRINT "K reached"; K
LOOP
