PRINT "prog.bas"
