FUNCTION G(N)
  G = N * 2
END FUNCTION
SUB Walk(K)
  PRINT "walk"; K; G(K)
  IF K = 3 THEN END
  IF K < 4 THEN Walk K + 1
  PRINT "back"; K; G(K + 10)
END SUB
Walk 1
PRINT "end"
