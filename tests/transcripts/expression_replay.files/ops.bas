' Every operator the replay applies itself, on each pair of operand kinds
' (variables and literals, floats, integers, strings, an infinity and a
' not-a-number), three times: the first run reads the text, the others
' replay it.
F = 2.5: G = -4: I% = 7: J% = -2: S$ = "ab": T$ = "b"
P = 1E308 * 10: Q = P - P
ON ERROR IGNORE
FOR K% = 1 TO 3
  PRINT F + 1; F - 1; F * 2; F / 2; F \ 2; F MOD 2; F AND 3; F OR 4; F XOR 1
  PRINT F = 2.5; F <> 2.5; F < 3; F > 3; F <= 2.5; F >= 2.6; F = 2; F < 2
  PRINT I% + 1; I% - 1; I% * 2; I% / 2; I% \ 2; I% MOD 2; I% AND 3; I% OR 8; I% XOR 1
  PRINT I% = 7; I% <> 7; I% < 8; I% > 8; I% <= 7; I% >= 8
  PRINT I% + 0.5; I% * 1.5; I% < 7.5; I% \ 2.6; F + I%; I% - F; F * J%; I% / J%
  PRINT F + G; F - G; F * G; F / G; F \ G; F MOD G; F < G; F >= G
  PRINT I% + J%; I% \ J%; I% MOD J%; I% < J%; I% = J%; J% - I%
  PRINT Q = Q; Q <> Q; Q < 1; Q > 1; Q <= 1; Q >= 1; 1 < Q; 1 > Q
  PRINT P > 1; P = P; P < P; P - 1 = P; -P < P; P >= P
  PRINT S$ + T$; S$ = T$; S$ < T$; S$ > T$; S$ <= "ab"; S$ >= "abc"; S$ <> "ab"
  PRINT 3 + F; 3 * I%; 2 ^ I%; F ^ 2; 10 - F - 1; 100 / F / 2
  PRINT G + F * 2; G - F * I%; G * F / 2.5; 1 + F * 2; J% * I% \ 2; G < F + 1; G + F * G - I%
  PRINT G + F MOD 0
  PRINT "g "; ZV.ErrMsg$
  PRINT S$ + F * 2
  PRINT "h "; ZV.ErrMsg$
  PRINT S$ * 2
  PRINT "a "; ZV.ErrMsg$
  PRINT F MOD 0
  PRINT "b "; ZV.ErrMsg$
  PRINT P \ 1
  PRINT "c "; ZV.ErrMsg$
  PRINT I% / 0
  PRINT "d "; ZV.ErrMsg$
  PRINT S$ + 1
  PRINT "e "; ZV.ErrMsg$
  PRINT 1 + S$
  PRINT "f "; ZV.ErrMsg$
NEXT K%
