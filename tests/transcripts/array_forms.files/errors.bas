DIM A(12), B(4, 5), V(9), W(9)
FOR I = 0 TO 12: A(I) = I * 10: NEXT I
FOR I = 0 TO 4: FOR J = 0 TO 5: B(I, J) = I * 10 + J: NEXT J: NEXT I
FOR T = 1 TO 9: READ V(T), W(T): NEXT T
DATA 2, 1, 1, 2, 3, 2, 12, 9, -1, 3E9, 3E9, -1, 0.4, -0.6, -0.6, 0.4, 1, -1
ON ERROR IGNORE
FOR T = 1 TO 9
  K = V(T): L = W(T): M% = K: PRINT K; L; M%; ":";
  R = -1: ERROR "-": R = A(K + 1): PRINT R; ZV.ErrMsg$;
  R = -1: ERROR "-": R = A(K - 1): PRINT R; ZV.ErrMsg$;
  R = -1: ERROR "-": R = A(K * 2): PRINT R; ZV.ErrMsg$;
  R = -1: ERROR "-": R = A(K): PRINT R; ZV.ErrMsg$
  R = -1: ERROR "-": R = A(M% + 1): PRINT R; ZV.ErrMsg$;
  R = -1: ERROR "-": R = A(M% - 1): PRINT R; ZV.ErrMsg$;
  R = -1: ERROR "-": R = A(M% * 3): PRINT R; ZV.ErrMsg$;
  R = -1: ERROR "-": R = A(M%): PRINT R; ZV.ErrMsg$
  R = -1: ERROR "-": R = B(K - 1, L * 2): PRINT R; ZV.ErrMsg$;
  R = -1: ERROR "-": R = B(M%, L - 1): PRINT R; ZV.ErrMsg$;
  ERROR "-": A(K + 1) = T: PRINT ZV.ErrMsg$;
  ERROR "-": B(L + 1, M% + 2) = T: PRINT ZV.ErrMsg$
NEXT T
ON ERROR ABORT
FOR I = 0 TO 12: PRINT A(I);: NEXT I
PRINT
FOR I = 0 TO 4: FOR J = 0 TO 5: PRINT B(I, J);: NEXT J: PRINT: NEXT I
