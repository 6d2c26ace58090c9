' OPTION DEFAULT changes what a name without a suffix may be, while the
' table stays as it is.
ON ERROR IGNORE
N = 2
FOR K% = 1 TO 6
  Y% = 0
  Y% = N * 3
  PRINT K%; Y%; N + 0.5; N
  PRINT ZV.ErrMsg$
  IF K% = 2 THEN OPTION DEFAULT INTEGER
  IF K% = 4 THEN OPTION DEFAULT FLOAT
NEXT K%
