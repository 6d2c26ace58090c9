N% = 60
DIM F%(N%)
C% = 0
FOR I% = 2 TO N%
  IF F%(I%) = 0 THEN
    C% = C% + 1
    PRINT I%;
    FOR J% = I% + I% TO N% STEP I%: F%(J%) = F%(J%) + 1: NEXT J%
  END IF
NEXT I%
PRINT
PRINT C%; "primes;"; F%(60); "factors of 60,"; F%(59); "of 59"
