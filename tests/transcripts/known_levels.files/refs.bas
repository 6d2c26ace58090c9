SUB Bump(V, BY)
  V = V + BY
  IF V < 10 THEN Bump V, BY + 1
END SUB
FUNCTION Twice(V)
  V = V * 2
  Twice = V
END FUNCTION
K = 0
Bump K, 1
PRINT K
FOR I = 1 TO 3
  PRINT Twice(K); K; Twice(K + 1); K
NEXT I
