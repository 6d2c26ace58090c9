print "start"
