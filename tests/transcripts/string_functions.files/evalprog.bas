Function Twice(X)
  Twice = 2 * X
End Function
A = 20 : B$ = "text"
PRINT Eval("A + 1"); Eval("Twice(A)"); Eval("Len(B$) * 2")
PRINT Eval("Eval(" + Chr$(34) + "3 * 4" + Chr$(34) + ") + 1")
E$ = "Eval(" + Chr$(34) + "Twice(5)" + Chr$(34) + ")"
PRINT Eval(E$); " after nested"
X = Eval("7") : Y = Eval("A") : PRINT "same line"; X; Y
ON ERROR IGNORE
Z = 5 : Z = Eval("1 2") : PRINT "continued"; Z; ZV.ErrMsg$
PRINT Eval("undefined_name + 1"); "end"
ON ERROR ABORT
PRINT Eval("Sqr(-1)")
PRINT "not reached"
