Function Twice(N)
  Twice = N * 2
End Function
Function Reload$(N)
  If N > 0 Then Reload$ = Reload$(N - 1) Else Load "third", R
End Function
Print "second"; Twice(21)
X = Len(Reload$(3))
Print "never"
