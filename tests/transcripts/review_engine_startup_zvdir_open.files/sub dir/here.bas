PRINT "in sub dir"
