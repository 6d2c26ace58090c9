' Errors inside operators applied to variables and literals, each time.
FUNCTION F(N)
  PRINT "F"; N;
  F = N
END FUNCTION
ON ERROR IGNORE
X = 4: Z = 0: B = 1E300: S$ = "s"
FOR K% = 1 TO 2
  PRINT X / Z
  PRINT "a "; ZV.ErrMsg$
  PRINT X + X / Z
  PRINT "b "; ZV.ErrMsg$
  PRINT B MOD 3
  PRINT "c "; ZV.ErrMsg$
  PRINT S$ + X
  PRINT "d "; ZV.ErrMsg$
  PRINT X < S$
  PRINT "e "; ZV.ErrMsg$
  Y = F(X) + 1 2
  PRINT "f "; ZV.ErrMsg$; Y
  Y = X * 2 3
  PRINT "g "; ZV.ErrMsg$; Y
  PRINT S$ + S$; S$ < "t"; X MOD 3; 7 \ X; X ^ 2; X AND 6; X = 4; X <> 4
  PRINT Q + 1; Q * 2; R$ + "r"
  PRINT X / 0.5; X * -1; 1E300 * B; X - 1.5 > 2
NEXT K%
