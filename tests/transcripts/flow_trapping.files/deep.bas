' A SUB nests 1000 calls deep; the next call is one too many.
D = 0
SUB DOWN
  D = D + 1
  IF D < 1000 THEN DOWN
END SUB
DOWN
PRINT "depth"; D
SUB AGAIN
  D = D + 1
  AGAIN
END SUB
D = 0
AGAIN
