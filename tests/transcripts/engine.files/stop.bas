PRINT "before"
END
PRINT "after end"
CONTINUE
