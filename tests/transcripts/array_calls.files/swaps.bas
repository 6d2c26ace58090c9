DIM A(8)
FOR I = 1 TO 8: A(I) = (I * 5) MOD 9: NEXT I
SUB Swap(K)
  LOCAL T
  T = A(K): A(K) = A(K + 1): A(K + 1) = T
END SUB
SUB Remake(N)
  ERASE A
  DIM A(N)
  A(N) = N * 11
END SUB
FOR I = 1 TO 7
  FOR J = 1 TO 8 - I
    IF A(J) > A(J + 1) THEN Swap J
  NEXT J
NEXT I
FOR I = 1 TO 8: PRINT A(I);: NEXT I
PRINT
FOR R = 3 TO 5
  Remake R
  PRINT A(R); A(R - 1)
NEXT R
PRINT A(6)
