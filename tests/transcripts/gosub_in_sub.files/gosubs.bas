' GOSUBs inside a SUB and in the main program, STATICs declared after a
' RETURN inside the SUB (they are named after the routine running), and a
' trapped error in a GOSUB that called the SUB.
SUB S(N)
  STATIC C
  GOSUB Inner
  C = C + N
  PRINT "S"; N; C
  EXIT SUB
Inner:
  STATIC D
  D = D + 1
  PRINT "inner"; D;
  RETURN
END SUB
FOR I = 1 TO 3
  S I
  GOSUB Main
NEXT I
ON ERROR IGNORE
GOSUB Bad
PRINT "after bad"; ZV.ErrMsg$
S 9
END
Main:
  PRINT "main"
  RETURN
Bad:
  S 5
  X = 1 / 0
  RETURN
