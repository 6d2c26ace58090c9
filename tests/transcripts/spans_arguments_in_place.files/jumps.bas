SUB T(A AS INTEGER, B$, C AS STRING)
  PRINT "t"; A; B$; C
END SUB
FOR K = 1 TO 3
  ON K GOTO First, Second, 300
First:
  PRINT "first"; K
  GOTO Done
Second:
  PRINT "second"; K
  GOTO Done
300 PRINT "line 300"; K
Done:
  IF K = 2 GOTO Two ELSE PRINT "not two"; K
  IF K = 3 THEN T 1.6, "x" + "y", "z" ELSE T K, "b", "c"
  IF K > 1 THEN PRINT "big", K = 3; ELSE PRINT "small"
  GOTO Again
Two: PRINT "two"
Again:
NEXT K
FOR I = 1 TO 2 : FOR J = 1 TO 2 : PRINT I; J; : NEXT J, I
PRINT
FOR I = 1 TO 2 STEP 1 : PRINT I = 1; : NEXT I
PRINT Max(1, 2 = 2, 3 > 2); Str$(1 = 1, 3); Hex$(255, 4 = 4)
T 1 = 1, "a" = "a" ; "b"
