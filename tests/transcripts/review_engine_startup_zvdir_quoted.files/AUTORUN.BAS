PRINT "started where launched"
