' Writes letslot.bas: the LET in F and the LET in the loop 65536 bytes
' apart in program memory, where any position table of up to 256 entries
' gives both one slot.  F runs its LET twice, in the middle of the other
' LET's subscript, from the third round on.
OPEN "letslot.bas" FOR OUTPUT AS #1
PRINT #1, "FUNCTION F(N)"
PRINT #1, "  IF N > 2 THEN"
PRINT #1, "    FOR Q = 1 TO 2"
PRINT #1, "      B(N) = 7"
PRINT #1, "    NEXT Q"
PRINT #1, "  ENDIF"
PRINT #1, "  F = N"
PRINT #1, "END FUNCTION"
PRINT #1, "DIM A(5), B(5)"
X$ = "'"
FOR I = 1 TO 200: X$ = X$ + "x": NEXT I
FOR I = 1 TO 322: PRINT #1, X$: NEXT I
PRINT #1, LEFT$(X$, 104)
PRINT #1, "FOR R = 1 TO 5"
PRINT #1, "  A(F(R)) = 5"
PRINT #1, "  PRINT A(R); B(R)"
PRINT #1, "NEXT R"
CLOSE #1
