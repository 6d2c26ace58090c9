PRINT "crlf one"

X = 2
  PRINT "crlf"; X
PRINT "no line end"