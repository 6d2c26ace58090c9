Function Inner()
  Run "empty"
End Function
Function Outer()
  Outer = Inner()
End Function
Print "third"
Print Outer()
