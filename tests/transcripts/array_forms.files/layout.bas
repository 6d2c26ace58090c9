' Two-dimensional arrays of numbers, integers and strings written and read
' where their sites become ready, and read again the general way (J / 1),
' under OPTION BASE 0 and then 1 at the same positions.
OPTION BASE 0
GOSUB 1000
CLEAR
OPTION BASE 1
GOSUB 1000
END
1000 DIM N(4, 3), S$(3, 2) LENGTH 5, I%(2, 5)
FOR J = 1 TO 3: FOR K = 1 TO 4: N(K, J) = K * 10 + J: NEXT K: NEXT J
FOR J = 1 TO 2: FOR K = 1 TO 3: S$(K, J) = CHR$(64 + K) + STR$(J): NEXT K: NEXT J
FOR Q% = 1 TO 5: FOR P% = 1 TO 2: I%(P%, Q%) = P% * 100 + Q%: NEXT P%: NEXT Q%
FOR K = 1 TO 4: FOR J = 1 TO 3: PRINT N(K, J); N(K, J / 1);: NEXT J: NEXT K: PRINT
FOR K = 1 TO 3: FOR J = 1 TO 2: PRINT S$(K, J); S$(K, J / 1);: NEXT J: NEXT K: PRINT
FOR P% = 1 TO 2: FOR Q% = 1 TO 5: PRINT I%(P%, Q%); I%(P%, Q% / 1);: NEXT Q%: NEXT P%: PRINT
FOR K = 1 TO 4: N(K, 3 - 2) = -K: NEXT K
PRINT N(1, 1); N(2, 1); N(3, 1); N(4, 1); N(4, 2); N(1, 3)
RETURN
