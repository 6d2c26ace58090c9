' The smallest program: greet and count to three.
PRINT "Hello from Zorvan"
FOR I = 1 TO 3
  PRINT I
NEXT I
