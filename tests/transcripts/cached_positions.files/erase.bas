FOR K = 1 TO 3
  DIM A(K + 1)
  A(K) = K * 10
  PRINT A(K); X
  X = X + 1
  ERASE A, X
NEXT K
PRINT F(2)
END
FUNCTION F(N)
  F = N * G(N)
END FUNCTION
FUNCTION G(N)
  G = N + 1
END FUNCTION
