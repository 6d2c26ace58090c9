FUNCTION F(N, M)
  LOCAL T
  T = N * 2
  IF N > 0 THEN T = T + F(N - 1, M)
  IF N = 2 THEN ERASE N: PRINT "erased"; N;
  IF N = 1 THEN ERASE M: M = 50
  F = T + M + N
END FUNCTION
N = 7
FOR I = 1 TO 3
  PRINT F(3, I)
NEXT I
PRINT N; M
