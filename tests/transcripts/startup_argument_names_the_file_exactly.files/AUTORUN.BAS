PRINT "autorun"
