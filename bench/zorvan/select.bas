A = 0
B = 0
C = 0
D = 0
FOR I = 1 TO 300000
  SELECT CASE I MOD 7
    CASE 0
      A = A + 1
    CASE 1, 2
      B = B + 1
    CASE 3 TO 5
      C = C + 1
    CASE ELSE
      D = D + 1
  END SELECT
NEXT I
PRINT A; B; C; D
QUIT
