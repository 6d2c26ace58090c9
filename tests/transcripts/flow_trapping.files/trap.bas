SUB S(X)
  PRINT "in S"; X
END SUB
ON ERROR IGNORE
A$ = "x"
S A$
PRINT "after"; ZV.Errno; " "; ZV.ErrMsg$
S 5
PRINT 1/0
PRINT "still"
ON ERROR ABORT
PRINT ZV.ErrMsg$
ON ERROR SKIP
' a comment does not count
PRINT 1/0
PRINT "skip done"
ON ERROR SKIP 2
PRINT 1/0
PRINT 2/0
PRINT "two"
ON ERROR CLEAR
PRINT ZV.Errno; ZV.ErrMsg$ = ""
PRINT 1/0
