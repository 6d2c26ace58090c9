SUB Inner(A, B$)
  PRINT A; B$; G
  G = G + 1
END SUB
SUB Middle(N)
  Inner N, "m"
  IF N = 2 THEN LOCAL G: G = 100
  Inner N * 10, "x"
  PRINT "mid"; G
END SUB
G = 1
FOR R = 1 TO 3
  Middle R
NEXT R
PRINT G
