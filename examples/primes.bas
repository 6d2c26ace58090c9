' The sieve of Eratosthenes: every prime below 100.
CONST LIMIT = 100
DIM SIEVE%(LIMIT)
COUNT = 0
FOR N = 2 TO LIMIT
  IF SIEVE%(N) = 0 THEN
    PRINT N;
    COUNT = COUNT + 1
    FOR M = N * N TO LIMIT STEP N
      SIEVE%(M) = 1
    NEXT M
  ENDIF
NEXT N
PRINT
PRINT COUNT; " primes below"; LIMIT
