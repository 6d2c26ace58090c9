FUNCTION Rev$(S$)
  IF LEN(S$) <= 1 THEN
    Rev$ = S$
  ELSE
    Rev$ = Rev$(MID$(S$, 2)) + LEFT$(S$, 1)
  ENDIF
END FUNCTION
SUB Build(N, Acc$)
  IF N > 0 THEN Acc$ = Acc$ + CHR$(64 + N): Build N - 1, Acc$
END SUB
PRINT Rev$("abcdef")
PRINT Rev$("xy") + Rev$("123")
R$ = "<"
Build 5, R$
PRINT R$
Build 3, R$
PRINT R$
