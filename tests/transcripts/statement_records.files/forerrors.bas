ON ERROR IGNORE
CONST K = 1
FOR J = 1 TO 2
  FOR K = 1 TO 2: PRINT "k "; ZV.ErrMsg$: NEXT K
  FOR S$ = 1 TO 2: PRINT "s "; ZV.ErrMsg$: NEXT S$
  FOR T 1 TO 2
  PRINT ZV.ErrMsg$
  FOR T = 1, 2
  PRINT ZV.ErrMsg$
  FOR T = 1 TO 2 STEP
  PRINT ZV.ErrMsg$
  PRINT "p" 1 +
  PRINT ZV.ErrMsg$
  PRINT #1 "no comma"
  PRINT ZV.ErrMsg$
NEXT J
ON ERROR ABORT
FOR J = 1 TO 2
  FOR T = 1 TO 2 STEP
NEXT J
