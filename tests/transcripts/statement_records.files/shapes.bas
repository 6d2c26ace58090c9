T = 0
I = 0
DO WHILE I < 4
  J = 0
  DO WHILE J < 3
    T = T + J * 0.5
    J = J + 1
  LOOP
  I = I + 1
LOOP
PRINT T
FOR I = 1 TO 7
  SELECT CASE I MOD 4
  CASE 0
    PRINT "zero";
  CASE 1
    PRINT "one";
  CASE 2, 3
    PRINT "more";
  END SELECT
  SELECT CASE I
  CASE IS < 3: PRINT " small"
  CASE 3 TO 5: PRINT " middle"
  CASE ELSE
    PRINT " large"
  END SELECT
NEXT I
N = 0
WHILE N < 3
  N = N + 1
  IF N = 2 THEN PRINT "two" ELSE PRINT "not two"
  IF N < 3 THEN
    PRINT "below"
  ELSEIF N = 3 THEN
    PRINT "three"
  ELSE
    PRINT "never"
  ENDIF
WEND
