' Variables read inside SUBs and FUNCTIONs: parameters bound to other
' variables at each call, a STATIC, a string result, and a global that a
' local of the same name hides part way through.
SUB Show(P)
  PRINT P + 1; P * P
END SUB
SUB Words(W$)
  PRINT W$ + "!"; W$ = "b"
END SUB
SUB Count
  STATIC C
  C = C + 1
  PRINT C * 10
END SUB
SUB Hide(N)
  PRINT G + N;
  IF N = 2 THEN LOCAL G: G = 100
  PRINT G + N
END SUB
FUNCTION T$(N)
  T$ = "x"
  T$ = T$ + Str$(N)
END FUNCTION
A = 1: B = 2: G = 5
FOR K% = 1 TO 2
  Show A
  Show B
  Show K% + 0.5
  Words "a"
  Words "b"
  Count
  Hide 1: Hide 2: Hide 3
  PRINT T$(K%) + T$(K% + 1)
  A = A + 10
NEXT K%
