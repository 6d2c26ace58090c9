' One SELECT whose selector is a number, then a string, then a number.
ON ERROR IGNORE
DATA "1", "2.5", "CHR$(49)", "3"
FOR K = 1 TO 4
  READ E$
  SELECT CASE Eval(E$)
    CASE 1, 2.5
      PRINT "number";
    CASE "1"
      PRINT "string";
    CASE ELSE
      PRINT "else";
  END SELECT
  PRINT K
NEXT K
