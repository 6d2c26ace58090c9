DIM A(3)
A(3) = 1
Again:
PRINT A(3); A(1)
IF A(3) = 1 THEN CLEAR: DIM P(2), A(4): A(3) = 2: A(1) = 5: GOTO Again
PRINT A(4)
