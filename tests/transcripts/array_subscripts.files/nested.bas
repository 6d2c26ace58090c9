DIM A(6), B(6), C(6, 6)
FOR I = 0 TO 6: A(I) = 6 - I: B(I) = I MOD 3: NEXT I
FOR I = 0 TO 6: FOR J = 0 TO 6: C(I, J) = I * 10 + J: NEXT J: NEXT I
FOR I = 0 TO 6
  PRINT A(B(I)); B(A(I)); C(A(I), B(A(I))); A(B(A(B(I))))
NEXT I
