DIM A(12), B(4, 5), C%(3, 2, 2)
FOR I = 0 TO 12: A(I) = I * 10: NEXT I
FOR I = 0 TO 4: FOR J = 0 TO 5: B(I, J) = I * 10 + J: NEXT J: NEXT I
FOR K = 1 TO 3
  PRINT A(K + 0.5); A(K - 0.5); A(K * 1.5); A(K * 0.4); A(K - 0.49); A(K * 4)
NEXT K
FOR M% = 1 TO 3
  PRINT A(M% + 1); A(M% - 1); A(M% * 3); A(M% + 0.5); A(M% - 0.5); A(M% / 2); A(M% \ 2); A(M% MOD 2)
NEXT M%
FOR K = 1 TO 3
  PRINT A(K \ 2); A(K MOD 2); A(K / 4); B(K, M% - 1); B(M% - 3, K + 1.5); B(K - 1, K * 1)
  C%(K, M% - 3, K - 1) = K
NEXT K
PRINT C%(1, 1, 0); C%(2, 1, 1); C%(3, 1, 2)
N = 3
FOR K = 1 TO 2
  PRINT A(N); A(N * 2); A(N - 3)
  N = N + 0.7
NEXT K
ON ERROR IGNORE
FOR K = 3 TO -1 STEP -1
  PRINT A(K - 1);: PRINT "|"; ZV.ErrMsg$; "|";: PRINT A(K * 1E9);: PRINT "|"; ZV.ErrMsg$; "|";
  PRINT B(K - 2, K * 2);: PRINT "|"; ZV.ErrMsg$; "|";: PRINT B(K * 2, K - 2);: PRINT "|"; ZV.ErrMsg$; "|"
  PRINT B(K + 1E10, K - 5);: PRINT "|"; ZV.ErrMsg$; "|";: PRINT B(K - 5, K + 1E10);: PRINT "|"; ZV.ErrMsg$; "|";
  PRINT A(K * 5);: PRINT "|"; ZV.ErrMsg$
NEXT K
FOR M% = 2 TO -1 STEP -1
  PRINT A(M% - 1);: PRINT "|"; ZV.ErrMsg$; "|";: PRINT A(M% * 6);: PRINT "|"; ZV.ErrMsg$; "|";
  PRINT B(M% + 1, M% - 1);: PRINT "|"; ZV.ErrMsg$
NEXT M%
ON ERROR ABORT
PRINT "done"
