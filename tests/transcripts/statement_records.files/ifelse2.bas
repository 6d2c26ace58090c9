CONST C = 1
FOR I = 1 TO 4
  IF I MOD 2 = 0 THEN PRINT "even, a longer part" ELSE Q = Q + 10 * I
  IF I = 3 THEN PRINT "three again" ELSE PRINT "x";
NEXT I
PRINT Q
