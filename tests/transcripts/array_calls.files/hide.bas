SUB Show(N)
  IF N = 2 THEN LOCAL A(3): A(1) = 100 + N
  PRINT A(1);
  IF N < 3 THEN Show N + 1
  PRINT A(1);
END SUB
DIM A(3)
A(1) = 7
Show 1
PRINT
Show 2
PRINT
Show 3
PRINT
