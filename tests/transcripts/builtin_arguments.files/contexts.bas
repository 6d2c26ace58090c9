DIM A(10)
S$ = "abcdef"
FOR K = 1 TO 3
  IF LEN(S$) > 2 + K THEN PRINT "long"; ELSE PRINT "short";
  SELECT CASE ASC(MID$(S$, K, 1))
    CASE 97: PRINT " a";
    CASE IS > 97: PRINT " >a";
  END SELECT
  FOR J = 1 TO LEN(LEFT$(S$, K)): A(J) = A(J) + ABS(-J): NEXT J
  A(LEN(S$) - K) = SQR(A(K) * 4)
  PRINT F(SIN(K)); G$(CHR$(96 + K)); A(LEN(S$) - K); A(K)
  X = INT(RND(1) * 0) + FIX(-K / 2) + CINT(K / 2)
  PRINT X; VAL(STR$(K) + "5"); UCASE$(LCASE$(UCASE$(S$))); LEN(SPACE$(K) + SPC(K))
  WHILE LEN(S$) < 6 + K
    S$ = S$ + CHR$(48 + K)
  WEND
  DO
    S$ = S$ + "x"
  LOOP UNTIL ABS(LEN(S$)) > 8 + K
  PRINT S$
NEXT K
FUNCTION F(V)
  F = V * 2 + LEN(STR$(V))
END FUNCTION
FUNCTION G$(C$)
  G$ = UCASE$(C$) + CHR$(ASC(C$) + 1)
END FUNCTION
