N = 30000
DIM F%(N)
C = 0
FOR R = 1 TO 20
  FOR I = 2 TO N: F%(I) = 0: NEXT I
  C = 0
  FOR I = 2 TO N
    IF F%(I) = 0 THEN
      C = C + 1
      FOR K = I + I TO N STEP I: F%(K) = 1: NEXT K
    ENDIF
  NEXT I
NEXT R
PRINT C
QUIT
