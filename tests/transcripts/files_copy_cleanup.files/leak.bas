' Twelve failed copies, then every file number must still be free.
ON ERROR IGNORE
FOR I = 1 TO 12
  COPY "keep.txt" TO "nodir/b.txt"
NEXT I
ON ERROR ABORT
FOR I = 1 TO 10
  OPEN "keep.txt" FOR INPUT AS #I
NEXT I
PRINT "ten numbers free"
CLOSE 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
