SUB T(X$)
  PRINT "got "; X$
END SUB
SUB Caller(Flag)
  IF Flag THEN LOCAL V AS STRING: V = "local"
  T V
END SUB
SUB Caller2(Flag)
  IF Flag THEN LOCAL V AS STRING: V = "bracketed"
  PRINT H$((V))
END SUB
FUNCTION H$(X$)
  H$ = "<" + X$ + ">"
END FUNCTION
V = 3
ON ERROR IGNORE
Caller 1
Caller 0
PRINT "after"; ERR
Caller2 1
Caller2 0
PRINT "after"; ERR
ON ERROR ABORT
Caller 0
