print "old program"
