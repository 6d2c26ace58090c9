A$ = "ab"
ON ERROR IGNORE
FOR R = 1 TO 2
  IF R = 2 THEN DIM S$(2032)
  FOR K = 1 TO 2
    PRINT R; "a";
    X$ = LEFT$(P$("1") + P$("2") + P$("3") + P$("4") + P$("5"), 7)
    PRINT X$; ZV.ErrMsg$
    PRINT R; "b";
    X$ = MID$(P$("1") + A$, 2, LEN(P$("2") + P$("3") + A$)) + RIGHT$(P$("4") + P$("5"), 3)
    PRINT X$; ZV.ErrMsg$
    PRINT R; "c";
    Y = INSTR(P$("1") + P$("2"), P$("3") + P$("4") + P$("5"))
    PRINT Y; ZV.ErrMsg$
  NEXT K
  MEMORY
NEXT R
ON ERROR ABORT
FUNCTION P$(X$)
  PRINT "<"; X$; ">";
  P$ = X$
END FUNCTION
