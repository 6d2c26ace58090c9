' SELECTs whose CASEs test only integer literals, run often enough for
' every CASE to have been read: a float, an integer and a string selector
' at the same SELECT, an empty range, a negative value, CASE ELSE with a
' comment after it, one with text after it, and no CASE ELSE at all.
ON ERROR IGNORE
DATA "0", "1", "2.5", "3", "4", "7", "-1", "9", "CHR$(65)", "4.5"
FOR R = 1 TO 3
  RESTORE
  FOR K = 1 TO 10
    READ E$
    SELECT CASE Eval(E$)
      CASE 1, 3 TO 4
        PRINT "a";
      CASE 5 TO 4
        PRINT "never";
      CASE -1
        PRINT "m";
      CASE ELSE ' the rest
        PRINT "e";
    END SELECT
    PRINT ZV.Errno;
    ON ERROR CLEAR
    ON ERROR IGNORE
  NEXT K
  PRINT
NEXT R
FOR R = 1 TO 2
  FOR J% = -2 TO 5
    SELECT CASE J%
      CASE 0 TO 1
        PRINT "low";
      CASE 3, -2
        PRINT "odd";
    END SELECT
    PRINT J%;
  NEXT J%
  PRINT
NEXT R
FOR R = 1 TO 3
  SELECT CASE R
    CASE 1
      PRINT "one";
    CASE ELSE 5
      PRINT "else";
  END SELECT
  PRINT " after"; R; ZV.ErrMsg$
NEXT R
