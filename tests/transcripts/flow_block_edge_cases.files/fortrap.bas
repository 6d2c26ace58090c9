' A FOR that fails leaves no loop behind for NEXT to step
ON ERROR IGNORE
FOR I = 1 TO "three"
PRINT "failed: "; ZV.ERRMSG$; I
NEXT I
PRINT "next: "; ZV.ERRMSG$
ON ERROR ABORT
FOR J = 1 TO 2
  FOR I = 1 TO 2
    PRINT J; I;
  NEXT I
NEXT J
PRINT
