PRINT "a"
NEW
PRINT "stale"
