CONST C = 1
FOR I = 1 TO 4
  IF I MOD 2 = 0 THEN A = A + I ELSE B = B + I
  IF I = 3 THEN GOSUB Three ELSE IF I = 4 THEN PRINT "four" ELSE PRINT "not four";
  IF I < 3 THEN PRINT " small" ELSE PRINT " big"
  PRINT "back"; I
NEXT I
PRINT A; B
ON ERROR IGNORE
FOR I = 1 TO 2
  IF I = 1 THEN C = 5 ELSE C = 6
  PRINT ZV.ErrMsg$
  IF I = 2 THEN FOR J = 1 TO 2 ELSE PRINT "else"
  PRINT ZV.ErrMsg$
  IF I = 1 THEN ERASE A ELSE A = 7: PRINT "a"; A
  IF I = 1 THEN A = 9 ELSE PRINT "a is"; A
  PRINT A
NEXT I
ON ERROR ABORT
FOR I = 1 TO 2
  IF I = 1 THEN PRINT "one" ELSE 100
NEXT I
END
Three: PRINT "three";
RETURN
100 PRINT "line hundred"
PRINT "after hundred"
