SUB Wipe(N, M)
  LOCAL T
  T = N + M
  IF N = 2 THEN CLEAR
  PRINT N; M; T;
  IF N > 0 THEN Wipe N - 1, M
END SUB
SUB Keep(A)
  STATIC S
  S = S + A
  IF A = 2 THEN ERASE S
  PRINT A; S;
  IF A < 3 THEN Keep A + 1
END SUB
Wipe 3, 10
PRINT "|"; N; M; T
Wipe 3, 20
PRINT "|"; N; M; T
Keep 1
PRINT
Keep 1
PRINT
