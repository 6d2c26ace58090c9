print "mine"
