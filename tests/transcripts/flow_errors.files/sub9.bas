SUB S(X)
END SUB
A$ = "x"
S A$
