10 for i = 1 to 2 : print "i="; i : next i
if count then print "x" else print zv.errno
