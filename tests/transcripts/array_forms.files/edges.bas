' Float subscripts at the edges of the rounding and of the bounds, read
' where an element was read twice before, under OPTION BASE 0 and then 1
' at the same positions.
OPTION BASE 0
DIM A(10), B(3, 3): L = 0
GOSUB 1000
CLEAR
OPTION BASE 1
DIM A(10), B(3, 3): L = 1
GOSUB 1000
END
1000 FOR I = 1 TO 10: A(I) = I: NEXT I
A(L) = 100
T = 0.5 - 2 ^ -54
DIM V(13)
V(1) = 2: V(2) = 3: V(3) = -T: V(4) = -0: V(5) = -0.4: V(6) = T: V(7) = 0.5
V(8) = 10.4: V(9) = 10.5: V(10) = 10.5 - 2 ^ -49: V(11) = 1 + T: V(12) = 1E300: V(13) = 3
ON ERROR IGNORE
FOR N = 1 TO 13
  X = V(N): R = -1: ERROR "-": R = A(X): PRINT R; ZV.ErrMsg$;
  R = -1: ERROR "-": R = A(X + 0): PRINT R; ZV.ErrMsg$;
  R = -1: ERROR "-": R = B(X * 0.25, X): PRINT R; ZV.ErrMsg$;
  ERROR "-": A(X * 1) = N: PRINT " "; ZV.ErrMsg$
NEXT N
ON ERROR ABORT
FOR I = L TO 10: PRINT A(I);: NEXT I
PRINT
ERASE V
RETURN
