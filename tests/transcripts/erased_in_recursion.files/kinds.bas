' A string, an array and a number erased at several depths of a SUB's and a
' FUNCTION's recursion, made again there or above, with locals beside them.
SUB S(D%, T$)
  LOCAL K%
  K% = D% * 10
  IF D% = 1 THEN ERASE W: W$ = T$ + "!"
  IF D% = 2 THEN ERASE A: DIM A(D%): A(D%) = K%
  IF D% > 0 THEN S D% - 1, T$ + "s"
  IF D% = 0 THEN ERASE N: N% = 7
  IF I = 1 THEN PRINT D%; K%; W$; A(1); N%
END SUB
FUNCTION G$(D%)
  LOCAL L$
  L$ = String$(D%, "g")
  ERASE W
  W$ = L$
  IF D% > 0 THEN G$ = L$ + G$(D% - 1) ELSE G$ = "."
END FUNCTION
W$ = "w": DIM A(1): N% = 1
FOR I = 1 TO 200
  S 3, "t"
  X$ = G$(3)
NEXT
PRINT X$; W$; A(2); N%
MEMORY
