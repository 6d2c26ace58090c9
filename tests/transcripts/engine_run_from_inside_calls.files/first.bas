Function Hop()
  Run "second"
End Function
Print "first ";
Print Hop()
Print "never"
