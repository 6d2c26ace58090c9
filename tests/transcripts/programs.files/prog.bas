PRINT "prog.bas ran"
