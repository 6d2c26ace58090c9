' Errors in CASE items come again at every run, after items that were
' read without one.
ON ERROR IGNORE
D = 0
FOR I = 1 TO 3
  SELECT CASE I
    CASE 1
      PRINT "one";
    CASE 3, 1 / D
      PRINT "three";
  END SELECT
  PRINT " after"; I; ZV.ErrMsg$
NEXT I
FOR I = 1 TO 3
  SELECT CASE I
    CASE 1
      PRINT "one";
    CASE 2, 3 4
      PRINT "two";
  END SELECT
  PRINT " after"; I; ZV.ErrMsg$
NEXT I
FOR I = 1 TO 2
  SELECT CASE I
    CASE 5, IS
      PRINT "is";
    CASE ELSE
      PRINT "else";
  END SELECT
  PRINT " after"; I; ZV.ErrMsg$
NEXT I
D = 0
FOR I = 1 TO 3
  SELECT CASE I
    CASE 6 / D, 2
      PRINT "listed";
  END SELECT
  PRINT " after"; I; ZV.ErrMsg$
  D = 2
NEXT I
ON ERROR ABORT
FOR I = 1 TO 3
  SELECT CASE I
    CASE 1, 2
    CASE 9, "x"
  END SELECT
  PRINT "ok"; I
NEXT I
