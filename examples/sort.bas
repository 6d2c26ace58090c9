' A bubble sort of a string array, filled from DATA.
DIM NAMES$(7)
FOR I = 0 TO 7
  READ NAMES$(I)
NEXT I
DATA pear, apple, "fig", cherry, banana, "kiwi", date, grape

DO
  SWAPPED = 0
  FOR I = 0 TO 6
    IF NAMES$(I) > NAMES$(I + 1) THEN
      T$ = NAMES$(I): NAMES$(I) = NAMES$(I + 1): NAMES$(I + 1) = T$
      SWAPPED = 1
    ENDIF
  NEXT I
LOOP WHILE SWAPPED

FOR I = 0 TO 7
  PRINT NAMES$(I)
NEXT I
