SUB Fill(N)
  LOCAL A(N + 1), I
  FOR I = 1 TO N + 1: A(I) = N * 10 + I: NEXT I
  IF N < 3 THEN Fill N + 1
  PRINT N; A(N); A(N + 1); G(1)
END SUB
SUB Show(X(), N)
  PRINT X(N);
END SUB
DIM A(2), G(2), H(3)
A(1) = -1: A(2) = -2: G(1) = 99: H(3) = 33
Fill 1
PRINT A(1); A(2)
FOR K = 1 TO 2
  Show A(), K
  Show H(), K + 1
NEXT K
PRINT
Fill 0
