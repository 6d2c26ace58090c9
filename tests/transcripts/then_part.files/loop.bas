K = 0
DO
  K = K + 1
  PRINT "k"; K
  IF K < 3 THEN LOOP ELSE PRINT "else"; K
LOOP UNTIL K >= 5
PRINT "end"
