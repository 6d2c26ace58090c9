DIM A(5)
S$ = "2"
FOR K = 1 TO 2
  IF K = 2 THEN PRINT A(S$ + 1)
  PRINT A(K + 1);
NEXT K
