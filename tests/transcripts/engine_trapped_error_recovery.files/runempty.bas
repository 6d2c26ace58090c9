PRINT "b"
RUN "empty"
PRINT "stale"
