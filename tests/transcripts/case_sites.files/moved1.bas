FOR I = 1 TO 3
  SELECT CASE I
    CASE 1
      PRINT "first one"
    CASE 2 TO 3
      PRINT "first two-three"
  END SELECT
NEXT I
