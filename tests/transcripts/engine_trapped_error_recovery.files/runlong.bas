PRINT "c"
RUN "long"
PRINT "stale"
