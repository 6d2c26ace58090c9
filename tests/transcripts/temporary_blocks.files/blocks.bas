FUNCTION M$(X)
  MEMORY
  M$ = STR$(X)
END FUNCTION
FUNCTION R(N)
  DEEPEST = N
  R = N + R(N + 1) * 2
END FUNCTION
FUNCTION S$(N)
  DEEPEST = N
  S$ = LEFT$("abc" + S$(N + 1), 3)
END FUNCTION
A$ = "x"
PRINT A$ + M$(1) + LEFT$("yz", 1 + LEN(M$(22)))
MEMORY
