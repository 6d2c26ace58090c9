OPEN "kept.txt" FOR OUTPUT AS #3
PRINT #3, "abc"
PRINT "opened"
