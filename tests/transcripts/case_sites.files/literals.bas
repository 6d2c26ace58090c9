' A CASE is read as far as its first matching item; later runs test the
' items read so far and read on from there.
K = 7
FOR N = 1 TO 3
  FOR I = 0 TO 9
    SELECT CASE I
      CASE 1, 2, K
        PRINT "a"; I;
      CASE 3 TO 4, IS > 8
        PRINT "b"; I;
      CASE -1, 5.4, 6 TO 6.6
        PRINT "c"; I;
      CASE ELSE
        PRINT "e"; I;
    END SELECT
  NEXT I
  PRINT
  K = K - 1
NEXT N
' A float selector against integer and float literals.
FOR X = 0 TO 3 STEP 0.5
  SELECT CASE X
    CASE 1, 2.5
      PRINT "one or 2.5";
    CASE 1.5 TO 2
      PRINT "range";
    CASE ELSE
      PRINT X;
  END SELECT
NEXT X
PRINT
' An integer selector against float literals (rounded as they are read).
FOR J% = 0 TO 4
  SELECT CASE J%
    CASE 0.6
      PRINT "one";
    CASE 1.6 TO 3.4
      PRINT "two-three";
    CASE ELSE
      PRINT J%;
  END SELECT
NEXT J%
PRINT
FOR I = 1 TO 4
  SELECT CASE MID$("abcz", I, 1)
    CASE "a", "c"
      PRINT "ac";
    CASE "b" TO "d"
      PRINT "bd";
    CASE IS > "x"
      PRINT "late";
    CASE ELSE
      PRINT "other";
  END SELECT
NEXT I
PRINT
