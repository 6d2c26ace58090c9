DIM M(3, 4), T(4, 3), S$(2, 3), C%(2, 2, 2)
FOR I = 1 TO 3
  FOR J = 1 TO 4
    M(I, J) = I * 10 + J
  NEXT J
NEXT I
FOR I = 1 TO 3: FOR J = 1 TO 4: T(J, I) = M(I, J): NEXT J: NEXT I
FOR J = 1 TO 4
  FOR I = 1 TO 3: PRINT T(J, I);: NEXT I
  PRINT
NEXT J
FOR I = 1 TO 2: FOR J = 1 TO 3: S$(I, J) = CHR$(64 + I) + MID$("xyz", J, 1): NEXT J: NEXT I
PRINT S$(1, 1); S$(2, 3); S$(1, 2 + 1); S$(3 - 1, 1)
FOR I = 1 TO 2: FOR J = 1 TO 2: FOR K = 1 TO 2: C%(I, J, K) = I * 100 + J * 10 + K: NEXT K: NEXT J: NEXT I
PRINT C%(2, 1, 2); C%(1, 2, 1) + C%(2, 2, 2); M(T(1, 1) - 10, 4)
K = 0
FOR I = 1 TO 3: K = K + M(I, I + 1): NEXT I
PRINT K
PRINT M(1, 5)
