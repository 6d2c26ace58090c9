N = 60
DIM A(N, N), B(N, N), C(N, N)
FOR I = 1 TO N
  FOR J = 1 TO N
    A(I, J) = I + J
    B(I, J) = I - J
  NEXT J
NEXT I
FOR I = 1 TO N
  FOR J = 1 TO N
    S = 0
    FOR K = 1 TO N
      S = S + A(I, K) * B(K, J)
    NEXT K
    C(I, J) = S
  NEXT J
NEXT I
PRINT C(1, 1); C(N, N); C(17, 42)
QUIT
