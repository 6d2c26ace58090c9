For I = 1 To 1
  Erase I
  A$ = "x"
Next
