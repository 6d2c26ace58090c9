X = 1
GoSub 100
Print "after gosub"; X
Try
Print "after sub"; X; Big(0); Big(5); K
Again
End
100 Local X
X = 99
Print "in gosub"; X
Return
Sub Try
  Local X As String = "local"
  Local T$ Length 3 = "abc"
  Print X; T$
  Dim Big(5) = 7
  Const K = 2
  Print K
  Show
  Local W = 5
  Erase W
  Print W
End Sub
Sub Show
  Print "show"; X
End Sub
Sub Again
  For I = 1 To 2
    Print "pass"; I
    Static S
  Next
End Sub
