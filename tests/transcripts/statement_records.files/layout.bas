FOR I = 1 TO 2: PRINT "a"; I: NEXT I
PRINT "b": GOSUB Show
END
Show:
PRINT "shown"
RETURN
