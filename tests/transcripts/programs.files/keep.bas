PRINT "kept"
