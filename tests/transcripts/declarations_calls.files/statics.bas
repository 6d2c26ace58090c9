Sub Counter
  Static N = 5
  N = N + 1
  Print "Counter"; N
End Sub
Sub Other
  Static N = 100
  N = N + 1
  Print "Other"; N
End Sub
Sub Keep(V)
  Static Log$ Length 5, Hits(2)
  Hits(V) = Hits(V) + 1
  Log$ = Log$ + "x"
  Print Log$; Hits(0); Hits(1); Hits(2)
End Sub
Function Tag$(X)
  Static Calls% = 0
  Calls% = Calls% + 1
  Tag$ = "call" + Str$(Calls%)
End Function
Function Twice(X)
  Twice = 2 * X
End Function
Sub Outer
  Static A = Twice(4), B = 1
  Print A; B
End Sub
Counter
Counter
Other
Counter
Print N; CounterN; OtherN
Keep 0
Keep 2
Keep 2
Print Tag$(1); Tag$(2); TagCalls%
Outer
Outer
Print OuterA; OuterB
Static Z
