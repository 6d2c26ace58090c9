ON ERROR IGNORE
FOR K = 1 TO 2
  RESTORE
  DIM A AS INTEGER = K + 2, B$ LENGTH 3 = "abcd", C = 2 = K
  PRINT "a"; A; B$; C; ZV.ErrMsg$
  DIM D(1) = (K, K * 2)
  PRINT "d"; D(0); D(1)
  DIM E = 1 2
  PRINT "e"; ZV.ErrMsg$
  READ R1, R2$, R3
  PRINT "r"; R1; R2$; R3
  CONST C1 = K * 3
  PRINT "c"; C1; ZV.ErrMsg$
  READ R4
  PRINT "r4"; R4; ZV.ErrMsg$
  ERASE A, B$, C, D, E, C1
  CURSOR K, K + 1
  COLOUR K, K = 2
  OPEN "g.txt" FOR OUTPUT AS # K + 1
  PRINT # K + 1, K; "x"
  CLOSE # K + 1
  OPEN "g.txt" FOR INPUT AS # K
  INPUT # K, G1, G2$
  PRINT "g"; G1; G2$; EOF(K); INPUT$(0 + 1, # K)
  CLOSE K
NEXT K
DATA 1 + 2, "q, r" , 3 ' note
DATA 4 5
