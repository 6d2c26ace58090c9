A$ = "abcdef": B$ = "XYZ"
FOR K = 1 TO 3
  PRINT LEFT$(RIGHT$(A$ + G$(K), 3) + MID$(B$, H(2), 2), 4)
  PRINT INSTR(A$ + G$(K), MID$(A$, 2, 2)); INSTR(2, RIGHT$(A$, H(4)), "e")
  C$ = MID$(A$ + B$, K, H(3)) + LEFT$(B$ + G$(K), K): PRINT C$
  IF INSTR(A$ + CHR$(64 + K), CHR$(64 + K)) > 0 THEN PRINT "found"; K
  PRINT LEN(RIGHT$(A$ + STRING$(K, "*"), 200)); MID$(A$, K)
  MEMORY
NEXT K
ON ERROR IGNORE
FOR K = 1 TO 3
  PRINT "a"; MID$(A$ + B$, K - 1, 2): PRINT ZV.ErrMsg$
  PRINT "b"; MID$(A$, SQR(-K)): PRINT ZV.ErrMsg$
  PRINT "c"; MID$(A$ + B$, 2, F(K)): PRINT ZV.ErrMsg$
  PRINT "d"; RIGHT$(A$ + B$, 300): PRINT ZV.ErrMsg$
  PRINT "e"; INSTR(K - 1, A$, "c"): PRINT ZV.ErrMsg$
  PRINT "f"; LEFT$(A$ + STRING$(250, "-"), 2): PRINT ZV.ErrMsg$
  PRINT "g"; INSTR(A$, MID$(B$, 1, SQR(-1))); LEN(A$): PRINT ZV.ErrMsg$
  MEMORY
NEXT K
ON ERROR ABORT
FUNCTION G$(X)
  MEMORY
  G$ = MID$("pqrs", X, 1)
END FUNCTION
FUNCTION H(X)
  MEMORY
  H = X
END FUNCTION
FUNCTION F(N)
  ON ERROR IGNORE
  Y$ = MID$(A$, 0, 2)
  PRINT "f"; ZV.ErrMsg$
  MEMORY
  F = N
END FUNCTION
FUNCTION S$(N)
  DEEPEST = N
  S$ = RIGHT$(MID$(A$ + S$(N + 1), 2, 4) + B$, 3)
END FUNCTION
FUNCTION T$(N)
  DEEPEST = N
  T$ = LEFT$(A$, 2) + MID$(B$, 1 + INSTR(A$, T$(N + 1)), 1)
END FUNCTION
FUNCTION U(N)
  DEEPEST = N
  ON ERROR IGNORE
  U = INSTR(A$ + B$, RIGHT$(B$, 2 + U(N + 1)))
  IF N < 4 OR N > 84 THEN PRINT "U"; N; ZV.ErrMsg$
END FUNCTION
