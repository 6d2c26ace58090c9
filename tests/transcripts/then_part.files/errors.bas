SUB Q(N)
  PRINT "q"; 10 \ N
END SUB
ON ERROR IGNORE
FOR I = 1 TO 3
  IF I <> 2 THEN PRINT 10 / (I - 1) ELSE PRINT "two"
  PRINT "after"; I; " "; ZV.ErrMsg$
  IF I <> 3 THEN Q 2 - I ELSE PRINT "no call"
  PRINT "resumed"; I
NEXT I
ON ERROR ABORT
FOR I = 1 TO 2
  IF I = 2 THEN X = 1 / 0 ELSE PRINT "first"
NEXT I
