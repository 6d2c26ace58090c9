PRINT "from the last candidate"
