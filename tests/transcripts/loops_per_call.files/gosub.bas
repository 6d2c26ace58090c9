' A GOSUB subroutine shares its caller's loops, as old programs expect.
FOR I = 1 TO 3
  GOSUB STEPS
NEXT I
PRINT
DO
  GOSUB LEAVE
  PRINT "not reached"
LOOP
PRINT "left by the subroutine"
END
STEPS:
  FOR J = 1 TO 2
    PRINT I * 10 + J;
  NEXT J
  RETURN
LEAVE:
  EXIT DO
