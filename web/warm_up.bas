' What the page runs in a hidden worker of its own while the user's session
' starts: the common paths of the interpreter (statements, expressions,
' GOSUB, FUNCTION and SUB calls, strings, arrays, files), round and round
' for a fixed time, so that the browser has compiled them with its
' optimising compiler by the time a program of the user's needs them.
' Nothing it prints is shown and its files are in memory of its own.
FUNCTION Fib(N)
  IF N < 2 THEN
    Fib = N
  ELSE
    Fib = Fib(N - 1) + Fib(N - 2)
  ENDIF
END FUNCTION
FUNCTION Sq(X)
  Sq = X * X
END FUNCTION
SUB Swap2(A, B)
  LOCAL T
  T = A: A = B: B = T
END SUB
DIM A(300), W$(40), M%(20, 20)
RANDOMIZE 7
START = TIMER
DO
  ROUND = ROUND + 1
  S = 0: C = 0: K% = 0
  FOR I = 1 TO 3000
    S = S + I * 2 - I \ 3
    K% = K% + I MOD 7
    GOSUB Bump
  NEXT I
  J = 0
  DO WHILE J < 500
    J = J + 1
    IF J MOD 3 = 0 THEN C = C + 1 ELSE C = C - 1
    SELECT CASE J MOD 5
      CASE 0: C = C + 2
      CASE 1, 2: C = C - 1
      CASE ELSE: C = C + Sq(1)
    END SELECT
  LOOP
  X = 0
  FOR I = 1 TO 1000
    X = X + SIN(I) * SQR(I) / (1 + ABS(COS(I))) + INT(I / 3) + LOG(I) - EXP(1) * ATN(I)
  NEXT I
  F = Fib(12)
  FOR I = 1 TO 300: A(I) = INT(RND * 1000): NEXT I
  FOR I = 1 TO 60
    FOR J = 1 TO 300 - I
      IF A(J) > A(J + 1) THEN T = A(J): A(J) = A(J + 1): A(J + 1) = T
    NEXT J
  NEXT I
  FOR I = 0 TO 20: FOR J = 0 TO 20: M%(I, J) = I * J: NEXT J: NEXT I
  X = A(1): Y = A(2): Swap2 X, Y
  P$ = ""
  FOR I = 1 TO 2000
    P$ = RIGHT$(P$ + CHR$(65 + I MOD 26), 100)
    IF INSTR(P$, "XYZ") > 0 THEN N = N + 1
    B$ = MID$(P$, 10, 5) + LEFT$(P$, 3) + STR$(I) + UCASE$(LCASE$("Ab"))
    N = N + LEN(B$) + VAL("12") + ASC(B$)
  NEXT I
  FOR I = 0 TO 40: W$(I) = STRING$(I MOD 7, "*") + HEX$(I): NEXT I
  OPEN "warm.tmp" FOR OUTPUT AS #1
  FOR I = 1 TO 300
    PRINT #1, "line"; I; " of the file"; X
  NEXT I
  CLOSE #1
  OPEN "warm.tmp" FOR INPUT AS #1
  DO WHILE NOT EOF(#1)
    LINE INPUT #1, L$
    N = N + LEN(L$)
  LOOP
  CLOSE #1
  KILL "warm.tmp"
  PRINT ROUND; S; C; X; F; N; A(1); M%(3, 4); W$(9)
LOOP UNTIL TIMER - START > 500
QUIT
Bump:
  C = C + 1
RETURN
