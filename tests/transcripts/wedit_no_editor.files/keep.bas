10 print "unchanged"
