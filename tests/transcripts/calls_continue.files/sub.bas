' CONTINUE into a SUB resumes at the SUB's level: its parameter, its LOCAL
' and its loop are all there, and the store through the reference reaches X.
SUB S(A)
  LOCAL T
  T = A * 2
  FOR K = 1 TO 2
    PRINT "pass"; K
    END
  NEXT K
  PRINT "A="; A; " T="; T
  A = A + 1
END SUB
X = 5
S X
PRINT "X="; X
