Sub Count(N)
  For N = 1 To 3
    Erase Total
    Q$ = "q"
  Next N
End Sub
Total = 0
Count Total
