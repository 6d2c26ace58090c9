' Loops in recursive routines: each call has its own records.
SUB R(N)
  LOCAL K
  K = 0
  DO WHILE K < 2
    K = K + 1
    IF N > 0 THEN R N - 1
    PRINT N; K; "/";
  LOOP
END SUB
FUNCTION F(N)
  LOCAL J
  J = 0
  WHILE J < 2
    J = J + 1
    IF N > 0 THEN F = F + F(N - 1)
    F = F + 1
  WEND
END FUNCTION
SUB Q(N)
  LOCAL I
  FOR I = 1 TO 2
    IF N > 0 THEN Q N - 1
    PRINT N; I; "/";
  NEXT
END SUB
R 2: PRINT
PRINT F(3)
Q 2: PRINT
