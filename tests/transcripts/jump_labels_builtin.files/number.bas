' Without a label of that name, the value is still the line number.
GOTO Pi
PRINT "line two"
3 PRINT "at line number 3"
