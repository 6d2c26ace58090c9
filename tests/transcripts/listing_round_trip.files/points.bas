PRINT "start": DIM A(3)
LET REM = 1: PRINT "first"; REM
IF 1 THEN?"yes" ELSE?"no"
A                               (1) = 5: PRINT "A(1) ="; A(1)
PRINT 1.7976931348623157e308
PRINT "four"::
LET TIMER = 5000: PRINT "timer"
0 5 PRINT "x"
LET Done: PRINT "third"
PRINT "end"
