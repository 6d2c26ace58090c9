SUB CLASSIFY(V)
  SELECT CASE V
    CASE 1, 3 TO 5, IS > 10
      PRINT V; " matches"
    CASE > 8
      PRINT V; " above 8"
    CASE -1
      PRINT V; " minus one"
    CASE ELSE
      PRINT V; " else"
  END SELECT
END SUB
FOR T = -1 TO 12
  CLASSIFY T
NEXT
SELECT CASE 2
  CASE 1.5
    PRINT "1.5 is 2"
END SELECT
SELECT CASE "Apple"
  CASE "A" TO "M"
    PRINT "A to M"
    SELECT CASE 1
      CASE 1
        PRINT "inner"
    END SELECT
  CASE "Apple"
    PRINT "never"
END SELECT
SELECT CASE 5
  CASE 5 TO 1
    PRINT "never"
END SELECT
PRINT "done"
