PRINT "wrong directory"
