SUB Total(X(), N, S)
  LOCAL K
  S = 0
  FOR K = 1 TO N: S = S + X(K) * K: NEXT K
END SUB
FUNCTION Peak(X(), N)
  LOCAL K, M
  M = X(1)
  FOR K = 2 TO N
    IF X(K) > M THEN M = X(K)
  NEXT K
  Peak = M
END FUNCTION
DIM P(4), Q(6)
FOR I = 1 TO 4: P(I) = I * I: NEXT I
FOR I = 1 TO 6: Q(I) = 10 - I: NEXT I
FOR R = 1 TO 2
  Total P(), 4, S1
  Total Q(), 6, S2
  PRINT S1; S2; Peak(P(), 4); Peak(Q(), 6); Peak(P(), 4) + Q(Peak(P(), 2))
NEXT R
