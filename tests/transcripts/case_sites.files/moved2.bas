FOR I = 1 TO 3
  SELECT CASE I
    CASE 3
      PRINT "second three"
    CASE 1 TO 2
      PRINT "second one-two"
  END SELECT
NEXT I
