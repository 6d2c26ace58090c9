DIM A(10), B%(3, 4)
FOR I = 0 TO 10: A(I) = I * I: NEXT I
FOR K = 1 TO 3
  PRINT A(K); A(K + 1); A(K - 1); A(K * 2); A(K + 0.6); A(K / 2); A(10 - K); A((K)); A(+K)
NEXT K
FOR L% = 1 TO 3
  B%(L% - 1, L% + 1) = L% * 11
  PRINT B%(L% - 1, L% + 1); B%(L% \ 2, L% MOD 2 + 1);
NEXT L%
PRINT
N = 4
PRINT A(N + N); A(N * N - 8); A(INT(N / 3)); A(A(2) - 1)
FOR K = 1 TO 3
  IF K = 2 THEN M = 5
  PRINT A(M + 1); A(M)
NEXT K
FOR K = 3 TO 1 STEP -1
  PRINT A(K - 2)
NEXT K
