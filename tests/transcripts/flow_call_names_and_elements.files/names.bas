' Static in a SUB's body, after that body has called a SUB, a FUNCTION and a
' GOSUB, and after a call that failed before its frame was pushed: each binds
' to OUTER's own statics, which keep their values from one call to the next
' and are not the statics of the routines it called (INNER and TWICE have a
' HITS of their own), nor globals of any name.
SUB INNER
  STATIC HITS
  HITS = HITS + 1
END SUB
FUNCTION TWICE(X)
  STATIC HITS
  HITS = HITS + 100
  TWICE = 2 * X
END FUNCTION
FUNCTION TAG$(X)
  TAG$ = "t"
END FUNCTION
SUB OUTER
  INNER
  STATIC AFTERSUB
  AFTERSUB = AFTERSUB + 1
  Y = TWICE(2)
  STATIC AFTERFUN
  AFTERFUN = AFTERFUN + 2
  GOSUB 100
  STATIC AFTERGOSUB
  AFTERGOSUB = AFTERGOSUB + 3
  ON ERROR SKIP
  PRINT TAG(1)
  STATIC AFTERTRAP, HITS
  AFTERTRAP = AFTERTRAP + 4
  HITS = HITS + 1000
  PRINT ZV.ErrMsg$
  PRINT AFTERSUB; AFTERFUN; AFTERGOSUB; AFTERTRAP; HITS
  EXIT SUB
100 RETURN
END SUB
OUTER
OUTER
PRINT HITS; AFTERSUB; OUTERHITS; INNERHITS
