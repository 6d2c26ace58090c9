' differential test program
FUNCTION Fn0%(D%, P$, Q!)
  IF D% < 0 THEN EXIT FUNCTION
  LOCAL I1%, I2%
  I1% = 0
  DO WHILE I1% < 3
    I1% = I1% + 1
    FOR I2% = 4 TO 1 STEP -1
      PRINT X!
      T$ = Chr$(65 + Abs((5 < B%)) Mod 26)
    NEXT
    PRINT "for"; I2%
  LOOP
L3:
  PRINT "do"; I1%
  PRINT ZV.Errno; ZV.ErrMsg$
  Fn0% = (A% = D%)
  IF D% = 1 THEN EXIT FUNCTION
  PRINT "after exit"
END FUNCTION
FUNCTION Fn1!(D%)
  IF D% < 0 THEN EXIT FUNCTION
  LOCAL I3%, I4%
  LOCAL A%
  PRINT D% ^ 3; 0.1; 1E30
  FOR I3% = 0 TO 1
    I4% = 0
    DO WHILE I4% < 3
      I4% = I4% + 1
      Y! = X! * 0.5
      IF Str$(3) <> "b a" THEN EXIT DO
    LOOP
    PRINT "do"; I4%
  NEXT I3%
  PRINT "for"; I3%
  T$ = T$ + T$
  IF D% > 0 THEN Fn1! = 2.5 + 0.1 + Fn1!(D% - 1) ELSE Fn1! = 2.5 + 0.1
END FUNCTION
SUB Sb0(D%, P!, Q%)
  IF D% < 0 THEN EXIT SUB
  IF Hex$(-3) = "" THEN
    RESTORE: READ Q%, T$, Y!
  ELSEIF Min(B%, Y!) > D% Or T$ > "Hello" And D% <> 7 THEN
    S$ = String$(Abs(A%) Mod 4, "z"): Y! = Sqr(Abs(0.5 * 11))
  ELSEIF String$(Abs(B%) Mod 4, "z") > T$ THEN
    S$ = S$ + "q"
  END IF
  X! = X! / 2
  S$ = "x" + "": P! = Min(P!, 0.1) / Y!
  ON ERROR SKIP: B% = B% \ 0
  PRINT "Sb0"; D%; P!; Q%
END SUB
SUB Sb1(D%, P%, Q%, R$)
  IF D% < 0 THEN EXIT SUB
  LOCAL I5%, I6%, I7%, F8!
  LOCAL S$, Y!
  Sb1 D% - 1, D% * 11, A% + 2, T$
  I5% = 0
  WHILE I5% < 4
    I5% = I5% + 1
    SELECT CASE D%
    CASE IS > 12
      Sb1 D% - 1, I5% Xor I5%, 11, "Hello" + "ab"
    CASE ELSE
      S$ = S$
    END SELECT
    RESTORE: READ P%, R$, X!
    I6% = 0
    DO
      I6% = I6% + 1
      PRINT 12 And 12; ""
      Sb1 D% - 1, P%, P%, Left$("ab", I6%)
      IF Abs(I5%) >= 0 Or 0.5 + I5% > -3.75 THEN EXIT DO
    LOOP UNTIL I6% >= 3
    PRINT "do"; I6%
  WEND
  PRINT "do"; I5%
  PRINT -3 / 2.5; 2
  I7% = 0
  DO
    I7% = I7% + 1
    X! = Fn1!(2): X! = I7%
    FOR F8! = -1 TO 1.5 STEP 0.5
      S$ = S$ + "q"
      PRINT Int(1E30); X!; -1
    NEXT
    PRINT "for"; F8!
    IF (11) >= 1000000007 THEN EXIT DO
  LOOP UNTIL I7% >= 0
  PRINT "do"; I7%
  PRINT "Sb1"; D%; P%; Q%; R$
END SUB
ON ERROR IGNORE
DIM G%(2, 3)
A% = 3: B% = -2: X! = 1.5: Y! = 0: S$ = "ab": T$ = "Hello"
FOR I9% = 1 TO 2
  OPTION DEFAULT INTEGER
  P = P + 1: Q = A%: PRINT P; Q
  FOR F10! = 0.5 TO 1.5 STEP 0.25
    G%(Abs(B%) Mod 3 + 0, F10!) = Cint(0.1)
    ERASE G%
    DIM G%(2, 3)
    FOR F11! = -1 TO 0 STEP 0.25
      I12% = 0
      DO
        I12% = I12% + 1
        B% = B% * 1000003
        X! = X! / 2
        PRINT Right$("x", 1); Abs(I9%)
      LOOP UNTIL I12% >= 2
      PRINT "do"; I12%
      ON ERROR SKIP 2
      PRINT G%(I9% - 0, Abs(B%) Mod 4 + 0)
      PRINT ZV.Errno; ZV.ErrMsg$
      ON ERROR IGNORE
    NEXT F11!
    PRINT "for"; F11!
  NEXT F10!
L4:
  PRINT "for"; F10!
  I13% = 0
  WHILE I13% < 1
    I13% = I13% + 1
    IF 2 And B% > I9% THEN PRINT ZV.Errno; ZV.ErrMsg$ ELSE A% = A% + 1
    ON ERROR SKIP 2
    A% = 1E30
    PRINT ZV.Errno; ZV.ErrMsg$
    ON ERROR IGNORE
    SELECT CASE I9%
    CASE 4 TO 8
      IF 10 <> I9% Or S$ < "b a" THEN
        PRINT G%(Abs(B%) Mod 3 + 0, Abs(A%) Mod 4 + 0); Abs(A%); X!
        X! = B% ^ 0.5 - 0.5
      ELSEIF A% <= I13% THEN
        PRINT X!: PRINT Fn0%(2, T$, 0); S$ + "ab"
      ELSE
        G%(I13%, I13%) = Asc("Hello" + S$)
        PRINT (9); "ab"
      END IF
      ON ERROR SKIP: T$ = Mid$(T$, 0, 1)
    CASE 2.5, IS < -5
      ERASE G%
      DIM G%(2, 3)
    CASE 3, 5
      IF "" = T$ THEN A% = B% ELSE GOSUB L2
      B% = (I13%)
    END SELECT
  WEND
  PRINT "do"; I13%
  GOSUB L2
NEXT I9%
PRINT A%; B%; X!; Y!; "["; S$; "]["; T$; "]"; P; Q; ZV.Errno
PRINT G%(0, 0); G%(2, 3)
MEMORY
DIM G%(2)
A% = 3: B% = -2: X! = 1.5: Y! = 0: S$ = "ab": T$ = "Hello"
FOR I14% = 1 TO 2
  I15% = 0
  DO
    I15% = I15% + 1
    FOR I16% = 1 TO Abs(A%) Mod 4
      OPTION DEFAULT FLOAT
      P = P + 1: Q = B%: PRINT P; Q
      IF Asc("x") <> I14% And 3 Mod I16% <= 9 THEN
        B% = B% * 1000003
        S$ = Hex$((4))
      ELSEIF 7 > X! THEN
        Sb0(1, Y!, A%)
      ELSE
        G%(2) = I14%
        A% = Eval("A% * 2 + 1") * A%
      END IF
    NEXT I16%
L6:
    PRINT "for"; I16%
    IF 2.5 > X! THEN PRINT Chr$(65 + Abs(I14%) Mod 26); 0 ELSE Sb1 2, B%, A%, T$
  LOOP UNTIL I15% >= 1
L5:
  PRINT "do"; I15%
  SELECT CASE I14%
  CASE 0, 6
    PRINT I14% Mod 7; T$: X! = -3
  END SELECT
  FOR I17% = 1 TO Abs(A%) Mod 4
    A% = B%
    ON ERROR SKIP 2
    A% = 1E30
    PRINT ZV.Errno; ZV.ErrMsg$
    ON ERROR IGNORE
    IF "Hello" + T$ <> S$ THEN GOTO L7
    I18% = 0
    DO WHILE I18% < 3
      I18% = I18% + 1
      ON ERROR SKIP: A% = 9223372036854775807 * 1.5
      IF G%(1) >= A% THEN EXIT DO
    LOOP
    PRINT "do"; I18%
  NEXT I17%
L7:
  PRINT "for"; I17%
  ERASE G%
  DIM G%(2)
NEXT I14%
PRINT A%; B%; X!; Y!; "["; S$; "]["; T$; "]"; P; Q; ZV.Errno
PRINT G%(0); G%(2)
MEMORY
CLEAR
ON ERROR IGNORE
DIM W$(4)
DIM M%(4)
DIM V!(4, 4)
A% = 3: B% = -2: X! = 1.5: Y! = 0: S$ = "ab": T$ = "Hello"
FOR I19% = 1 TO 2
  FOR I20% = 0 TO 0
    S$ = Left$("x", I20%) + ""
    RESTORE: READ A%, T$, Y!
  NEXT
  PRINT "for"; I20%
  PRINT Fn0%(2, T$, V!(0, I19%)); "ab"
  I21% = 0
  DO WHILE I21% < 0
    I21% = I21% + 1
    IF -2 < B% And String$(Abs(11) Mod 4, "z") = "ab" THEN
      Sb0(1, Sqr(Abs(1000000007)), B%)
    ELSEIF Space$(2) < "x" THEN
      B% = I19%
    END IF
  LOOP
  PRINT "do"; I21%
NEXT I19%
PRINT A%; B%; X!; Y!; "["; S$; "]["; T$; "]"; P; Q; ZV.Errno
PRINT W$(0); W$(4)
PRINT M%(0); M%(4)
PRINT V!(0, 0); V!(4, 4)
MEMORY
QUIT
DATA 7, "data", 2.5, 8
L1:
  LOCAL B%
  LOCAL I22%, I23%, I24%, I25%
  IF A% > B% THEN
    ERASE V!
    DIM V!(4, 4)
    B% = B% * 1000003: Y! = V!(2, 4)
  ELSE
    I22% = 0
    DO WHILE I22% < 3
      I22% = I22% + 1
      B% = B% * 1000003
    LOOP
    PRINT "do"; I22%
    ON ERROR SKIP 1
    PRINT 1 \ 0
    PRINT ZV.Errno; ZV.ErrMsg$
    ON ERROR IGNORE
  ENDIF
  IF 7 > -3 THEN
    Sb1 2, A%, Instr(S$, "ab"), W$(2.5)
    I23% = 0
    DO WHILE I23% < 1
      I23% = I23% + 1
      PRINT Fn0%(0, T$ + "ab", 2.5); (0.5); 6
      IF Cint(12) > A% THEN EXIT DO
    LOOP
    PRINT "do"; I23%
  ELSEIF "b a" + T$ = "" And 0 - B% < 6 THEN
    PRINT 2.5 + X!; Abs(B%)
  ELSEIF "b a" <> "x" THEN
    Y! = 7
  ELSE
    FOR I24% = 4 TO 2 STEP -1
      A% = A% + 1
      X! = X! / 2: M%(I24% - 1) = (4 >= 11)
      PRINT 4; Fn1!(0); Sin(2.5)
      IF LCase$("Hello") = S$ THEN EXIT FOR
      PRINT ZV.Errno; ZV.ErrMsg$
    NEXT
    PRINT "for"; I24%
    FOR I25% = -1 TO 2
      A% = -1 - 7
      IF S$ <> T$ THEN EXIT FOR
    NEXT
    PRINT "for"; I25%
  END IF
  RETURN
L2:
  LOCAL I26%, I27%, F28!, I29%
  SELECT CASE A% - 9223372036854775807
  CASE 2.5, IS < -5
    I26% = 0
L8:
    I26% = I26% + 1: PRINT 11; Fn1!(0); A%
    IF I26% < 3 THEN GOTO L8
  CASE IS > 11
    ON ERROR SKIP 2
    PRINT V!(Abs(B%) Mod 5 + 0, Abs(-1) Mod 5 + 0)
    PRINT ZV.Errno; ZV.ErrMsg$
    ON ERROR IGNORE
    IF Max(0, A%) = 9 Or 9 + B% > 4 And X! / 2.5 > 0.5 THEN
      B% = B% * 1000003
      X! = Sqr(Abs(2.5))
    ELSEIF W$(Abs(9) Mod 5 + 0) < "ab" THEN
      PRINT Max(-3, -2)
    ELSE
      A% = (7) + A%: X! = Int(8 ^ 3)
    END IF
  CASE ELSE
    W$(2) = "x"
  END SELECT
  I27% = 0
  WHILE I27% < 1
    I27% = I27% + 1
    FOR F28! = 0.5 TO 1.5 STEP 0.25
      PRINT Abs(F28!); Fn1!(0); -3
    NEXT F28!
    PRINT "for"; F28!
    A% = Len("b a") * 7
    IF 0.1 - 0.5 > Y! THEN Sb0(1, X!, A%) ELSE Sb1 1, A% Xor 11, A%, W$(Abs(A%) Mod 5 + 0)
  WEND
  PRINT "do"; I27%
  IF 4 - 4 >= A% THEN
    IF P > -3.75 THEN
      PRINT A%
    ELSEIF B% = B% THEN
      W$(Abs(B%) Mod 5 + 0) = T$
    ELSEIF A% + B% <= 0 THEN
      Sb1 2, M%(2), A%, UCase$("b a")
    ELSE
      Y! = V!(2, Abs(B%) Mod 5 + 0) + A%
    END IF
  ELSEIF A% = 4 THEN
    S$ = S$ + "q"
  ELSEIF 1 = 12 THEN
    FOR I29% = 4 TO 2 STEP -1
      PRINT ZV.Errno; ZV.ErrMsg$: Sb1(2, 3, M%(I29%), T$)
      IF "" = S$ THEN EXIT FOR
    NEXT
    PRINT "for"; I29%
  ELSE
    Sb1(1, B%, Abs(B%), "")
  ENDIF
  RETURN
