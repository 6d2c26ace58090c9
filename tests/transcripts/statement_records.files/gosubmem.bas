FUNCTION T$(N)
  T$ = LEFT$("abcdef", N) + STR$(N)
END FUNCTION
S$ = "a"
FOR K = 1 TO 3
  GOSUB Grow
  MEMORY
NEXT K
PRINT S$; LEN(S$ + T$(2) + MID$(S$, 2))
MEMORY
END
Grow: S$ = LEFT$(S$ + T$(K) + RIGHT$("xyz", K), 12): RETURN
