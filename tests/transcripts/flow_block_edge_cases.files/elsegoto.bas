' A GOTO with nothing after it ends a condition of a block, after IF and ELSEIF alike
FOR X = 1 TO 3
  IF X = 1 GOTO
    PRINT X; "one"
  ELSEIF X = 2 GOTO ' a comment
    PRINT X; "two"
  ELSE
    PRINT X; "other"
  END IF
NEXT
