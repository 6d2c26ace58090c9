PRINT "d"
RUN "missing"
PRINT "resumed"
