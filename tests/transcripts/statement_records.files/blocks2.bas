FOR I = 1 TO 3
  IF I = 2 THEN
    PRINT "is two"
    PRINT "really"
  ELSE
    PRINT "not"
  ENDIF
  SELECT CASE I
  CASE 1
  CASE 3
    PRINT "three"
  END SELECT
  IF I = 1 THEN PRINT "first": PRINT "line"
NEXT I
