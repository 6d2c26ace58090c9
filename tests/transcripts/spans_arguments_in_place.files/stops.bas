PRINT "one"
DIM A = 1,
PRINT "not here"
