FOR I = F(0) TO 2
  PRINT "I ="; I
NEXT I
PRINT "after"
FUNCTION F(A)
  ERASE I
  Z$ = "zz"
  F = 1
END FUNCTION
