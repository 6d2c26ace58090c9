A = 0: B = 0: C = 0
IF A THEN B = 1 : C = 2
PRINT B; C
A = 1
IF A THEN B = 1 : C = 2
PRINT B; C
IF A THEN B = 5 ELSE B = 6 : C = 3
PRINT B; C
A = 0
IF A THEN B = 5 ELSE B = 6 : C = 4
PRINT B; C
X = 0
IF A THEN IF 1 THEN X = 1 ELSE X = 2
PRINT X
IF 1 GOTO SKIPPED
PRINT "not skipped"
SKIPPED:
IF 0 THEN
  PRINT "wrong"
  IF 1 THEN
    PRINT "inner"
  ELSE
    PRINT "inner else"
  ENDIF
  IF 1 THEN PRINT "one-line"
ELSEIF 0 THEN
  PRINT "wrong too"
ELSE IF 1 THEN
  PRINT "else if"
ELSE
  PRINT "wrong else"
END IF
IF 1 THEN PRINT "first" ELSE PRINT "second"
IF 0 THEN 100 ELSE 200
100 PRINT "line 100"
200 PRINT "line 200"
