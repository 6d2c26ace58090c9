SUB S(A, B AS STRING, C())
  PRINT "s"; A; B; C(1)
END SUB
FUNCTION F(X AS INTEGER, Y$)
  F = X * 2
  PRINT "f"; Y$
END FUNCTION
DIM Q(2) = (1, 2, 3)
FOR K = 1 TO 2
  S K + 1, "b" + "c", Q()
  S(K, "x", Q())
  PRINT F(K + 0.4, "y" + "z"); F(1 = 1, "w")
  ON K GOSUB 100, 200
  IF K = 1 THEN PRINT "one" ELSE PRINT "two"
  IF K = 2 THEN
    PRINT "block"; K = 2
  ELSEIF K = 1 THEN
    PRINT "else-if"
  END IF
  SELECT CASE K + 1
    CASE 2: PRINT "c2"
    CASE IS > 2: PRINT "c3"
  END SELECT
  PRINT Mid$("abcdef", K, K + 1); Max(K, 2 = 2, 0); Instr(K, "abab", "b")
NEXT K
S 1, 2, Q()
END
100 PRINT "g100" : RETURN
200 PRINT "g200" : RETURN
