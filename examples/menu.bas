' A text menu: SELECT CASE picks the action, GOSUB runs it.
TOTAL = 0
DO
  PRINT "1) add  2) subtract  3) show  0) quit"
  INPUT "Choice"; CHOICE
  SELECT CASE CHOICE
    CASE 1
      GOSUB ADD
    CASE 2
      GOSUB SUBTRACT
    CASE 3
      PRINT "Total is"; TOTAL
    CASE 0
      EXIT DO
    CASE ELSE
      PRINT "No such choice:"; CHOICE
  END SELECT
LOOP
PRINT "Bye"
END

ADD:
  INPUT "Amount"; AMOUNT
  TOTAL = TOTAL + AMOUNT
  RETURN

SUBTRACT:
  INPUT "Amount"; AMOUNT
  TOTAL = TOTAL - AMOUNT
  RETURN
