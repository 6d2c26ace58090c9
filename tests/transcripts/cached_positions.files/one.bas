FOR I = 1 TO 3
  GOSUB Show
NEXT I
END
Show:
  PRINT "first"; I
RETURN
