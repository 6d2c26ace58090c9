FOR I = 1 TO 2
  PRINT I, "x"; "y", I * 2,
  PRINT
NEXT I
OPEN "out.txt" FOR OUTPUT AS #1
FOR I = 1 TO 2
  PRINT #1, I, "f";
NEXT I
CLOSE #1
OPEN "out.txt" FOR INPUT AS #1
DO WHILE NOT EOF(#1)
  LINE INPUT #1, L$
  PRINT "["; L$; "]"
LOOP
CLOSE #1
