' The Towers of Hanoi, by recursion.
MOVES = 0
SUB HANOI(N, SRC$, DST$, VIA$)
  IF N = 0 THEN EXIT SUB
  HANOI N - 1, SRC$, VIA$, DST$
  MOVES = MOVES + 1
  PRINT "Move disc"; N; " from "; SRC$; " to "; DST$
  HANOI N - 1, VIA$, DST$, SRC$
END SUB

HANOI 3, "A", "C", "B"
PRINT MOVES; " moves"
