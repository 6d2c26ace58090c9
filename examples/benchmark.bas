' A million passes of a loop that assigns, compares in a block IF and calls
' a small FUNCTION.  Time it with: time build/zorvan examples/benchmark.bas
FUNCTION TWICE(X)
  TWICE = X + X
END FUNCTION

S = 0
FOR I = 1 TO 1000000
  A = I MOD 7
  IF A > 3 THEN
    S = S + TWICE(A)
  ELSE
    S = S - 1
  ENDIF
NEXT I
PRINT S
QUIT
