' Numbers written out assigned to elements, again and again, into arrays
' of each type, made again with another type under the same LETs.
DIM A(3), B%(3)
FOR R = 1 TO 3
  A(R) = 2.5: B%(R) = 2.5: A(R - 1) = 7: B%(R - 1) = -3: B%(R) = B%(R) + 1
  PRINT A(R); B%(R); A(R - 1); B%(R - 1)
NEXT R
DIM D(3)
ON ERROR IGNORE
FOR T% = 1 TO 8
  ERROR "-": D(1) = 2.5: D(2) = 4: D(3) = 1E300
  PRINT T%; " "; ZV.ErrMsg$; ":";: ERROR "-": PRINT D(1);: PRINT D(2);: PRINT D(3);: PRINT " "; ZV.ErrMsg$
  IF T% = 2 THEN ERASE D: DIM D(3) AS INTEGER
  IF T% = 4 THEN ERASE D: DIM D$(3)
  IF T% = 5 THEN ERASE D: DIM D(2)
  IF T% = 6 THEN ERASE D: OPTION DEFAULT INTEGER: DIM D(3)
NEXT T%
ON ERROR ABORT
PRINT "done"
