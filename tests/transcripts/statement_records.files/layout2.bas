PRINT "x": FOR I = 1 TO 2: PRINT I;: NEXT I: PRINT
GOSUB Show: PRINT "y"
END
  Show: PRINT "second shown"
RETURN
