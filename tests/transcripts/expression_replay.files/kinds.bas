' One scalar read by remembered expressions while its entry is erased and
' made again as an array, as a number again, and as a string; each change
' comes after the reading has been made twice.
ON ERROR IGNORE
X = 1.5
FOR K% = 1 TO 8
  PRINT K%; X + 1; X * X; X; -X; 2 - X; X + X * 2; X - 1 + X
  PRINT ZV.ErrMsg$
  IF K% = 2 THEN ERASE X: DIM X(2): X(1) = 7
  IF K% = 4 THEN ERASE X: X = 2.5
  IF K% = 6 THEN ERASE X: DIM X AS STRING: X = "s"
NEXT K%
