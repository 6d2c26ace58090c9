FOR K = 1 TO 3
  DIM A(5 - K)
  A(K) = K * 7
  PRINT K; A(K); A(4 - K + 1)
  ERASE A
NEXT K
