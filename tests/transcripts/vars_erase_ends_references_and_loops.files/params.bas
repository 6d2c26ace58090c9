Sub Whole(X$, N, A())
  Erase G$, K, B
  H$ = "hello"
  J = 12345
  Dim C(3)
  Print "["; X$; "]"; N; A(1); A(3)
  X$ = "over"
  N = 99
  A(1) = 7
  Print X$; N; A(1)
  Print H$; J; C(1)
End Sub
Sub Element(V, W$)
  Erase E, S$
  D$ = "fresh"
  M = 42
  Print V; "["; W$; "]"
  V = 5
  W$ = "abc"
  Print V; W$; D$; M
  W$ = "abcd"
End Sub
G$ = "abc"
K = 3
Dim B(3) = (1, 2, 3, 4)
Whole G$, K, B()
Print H$; J
Dim E(3) = (1, 2, 3, 4), S$(2) Length 3
S$(1) = "xyz"
Element E(2), S$(1)
