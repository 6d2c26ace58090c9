CONST C = 1
ON ERROR IGNORE
FOR K = 1 TO 2
  C = K
  PRINT "k"; K; ZV.ErrMsg$
  A$ = K
  PRINT "s"; K; ZV.ErrMsg$
  NEXT Q
  PRINT "q"; K; ZV.ErrMsg$
NEXT K
ON ERROR ABORT
FOR K = 1 TO 2
  C = K
NEXT K
