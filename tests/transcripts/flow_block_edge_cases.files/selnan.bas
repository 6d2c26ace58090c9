' Not-a-number equals nothing and lies in no range
BIG = 1E308 * 10
N = BIG - BIG
FOR K = 1 TO 2
  IF K = 2 THEN N = 1
  SELECT CASE N
    CASE 1
      PRINT "equal to one"
    CASE 5 TO 9
      PRINT "five to nine"
    CASE ELSE
      PRINT "no case"
  END SELECT
  SELECT CASE N
    CASE -5 TO 5
      PRINT "minus five to five"
    CASE ELSE
      PRINT "no range"
  END SELECT
NEXT
