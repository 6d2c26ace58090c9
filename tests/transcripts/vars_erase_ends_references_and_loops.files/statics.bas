Sub Keep
  Static T$ = "t", N = 5
  Print T$; N
  Erase T$, N
  W$ = "w"
  V = 8
  T$ = "over"
  N = 1
  Print T$; N; W$; V
End Sub
Keep
Keep
Print W$; V; " "; T$; N
