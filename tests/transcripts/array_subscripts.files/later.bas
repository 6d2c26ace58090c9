DIM A(5)
FOR K = 0 TO 5: A(K) = K * 3: NEXT K
FOR K = 1 TO 3
  IF K = 3 THEN ERASE Q
  PRINT A(Q + 1); A(Q);
  Q = Q + 2
NEXT K
PRINT
