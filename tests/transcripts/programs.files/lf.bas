PRINT "lf"


PRINT "after blanks"
TRACE LIST 5
