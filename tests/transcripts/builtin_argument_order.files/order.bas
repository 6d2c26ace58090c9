A$ = "abcdefgh"
FOR K = 1 TO 3
  PRINT MID$(P$("s"), Q(2), Q(K)); "|"; MID$(P$("t"), Q(K))
  PRINT INSTR(Q(K), P$("cab"), P$("ab")); INSTR(P$("x"), P$("b"))
  PRINT LEFT$(P$("l"), Q(K)); "|"; RIGHT$(P$("r"), Q(K + 1))
  IF INSTR(P$(CHR$(96 + K)), CHR$(96 + K)) = K THEN PRINT "first"; K ELSE PRINT "not first"; K
  X$ = LEFT$(A$, K) + MID$(A$, 2 * K, K) + RIGHT$(A$, K): PRINT X$
  PRINT MID$(A$, 2.6, 1.4); LEFT$(A$, 1.5); RIGHT$(A$, K / 2); INSTR(1.6, A$, "b")
  PRINT MAX(Q(1), Q(5), Q(K), Q(4), Q(3), Q(6)); MIN(Q(3), Q(K) / 2); MAX(Q(K), Q(2.5))
  PRINT STR$(Q(1.5) * K, Q(8), Q(2), P$("*")); HEX$(Q(255 + K), Q(4)); OCT$(Q(8)); BIN$(Q(K), Q(K + 2)); STR$(K)
  PRINT UCASE$(P$("ab") + "c"); LCASE$(P$("XY")); "["; SPACE$(Q(K)); "]"; "["; SPC(K); "]"
NEXT K
ON ERROR IGNORE
FOR K = 1 TO 3
  PRINT "a"; MID$(P$("a"), Q(0), Q(300)): PRINT ZV.ErrMsg$
  PRINT "b"; MID$(P$("b"), Q(0), Q(2)): PRINT ZV.ErrMsg$
  PRINT "c"; INSTR(Q(0), P$("c"), P$("d")): PRINT ZV.ErrMsg$
  PRINT "d"; MID$(A$, "x"): PRINT ZV.ErrMsg$
  PRINT "e"; LEFT$(5, 2): PRINT ZV.ErrMsg$
  PRINT "f"; INSTR(A$, 3): PRINT ZV.ErrMsg$
  PRINT "g"; RIGHT$(A$, 1E300): PRINT ZV.ErrMsg$
  PRINT "h"; LEFT$(A$, -1): PRINT ZV.ErrMsg$
  PRINT "i"; MID$(A$, 2, 3, 4): PRINT ZV.ErrMsg$
  PRINT "j"; LEFT$(A$): PRINT ZV.ErrMsg$
  PRINT "k"; INSTR(257, A$, "a"): PRINT ZV.ErrMsg$
  PRINT "l"; MID$(A$, , 2): PRINT ZV.ErrMsg$
  PRINT "m"; LEFT$(P$("m") + P$(STR$(1 / 0)), 2): PRINT ZV.ErrMsg$
  PRINT "n"; STR$(Q(1), Q(200), P$("x")): PRINT ZV.ErrMsg$
  PRINT "o"; STR$(P$("s")): PRINT ZV.ErrMsg$
  PRINT "p"; STR$(Q(1), Q(5), Q(2), P$("")): PRINT ZV.ErrMsg$
  PRINT "q"; HEX$(Q(1E30)): PRINT ZV.ErrMsg$
  PRINT "r"; MAX(Q(1), P$("a"), Q(2)): PRINT ZV.ErrMsg$
  PRINT "s"; UCASE$(Q(1)); SPACE$(Q(300)): PRINT ZV.ErrMsg$
NEXT K
ON ERROR ABORT
FUNCTION P$(X$)
  PRINT "<"; X$; ">";
  P$ = X$ + "abc"
END FUNCTION
FUNCTION Q(X)
  PRINT "["; X; "]";
  Q = X
END FUNCTION
