' Array elements passed to plain and to array parameters.
DIM B(3), N$(2) LENGTH 3
SUB BUMP(X)
  X = X + 1
END SUB
SUB SETS(X$, V$)
  X$ = V$
END SUB
SUB FILL(A())
  A(3) = 99
END SUB
B(1) = 10
BUMP B(1)
PRINT B(1); B(2)
SETS N$(1), "new"
PRINT N$(1)
ON ERROR SKIP 2
SETS N$(2), "long"
PRINT ZV.ErrMsg$; "|"; N$(2); "|"
ON ERROR SKIP
FILL B(2)
PRINT ZV.ErrMsg$; B(3)
FILL B()
PRINT B(3)
