' A global erased and made again inside FUNCTION bodies, and a one-line IF
' with ELSE run after it there: the erased entries are given back once the
' calling statement ends, so a loop never runs out of entries.
FUNCTION F%(D%)
  IF D% = 0 THEN ERASE Z
  Z = 1
  IF D% > 0 THEN F% = F%(D% - 1) ELSE F% = 8
END FUNCTION
FUNCTION H(D)
  ERASE Y
  Y = D
  IF D > 0 THEN H = 1 ELSE H = 2
END FUNCTION
Z = 1
PRINT F%(1)
MEMORY
FOR I = 1 TO 600
  Z = 1
  N = N + F%(1)
NEXT
PRINT N; Z
MEMORY
FOR I = 1 TO 600
  Y = 1
  M = M + H(I Mod 2)
NEXT
PRINT M; Y
MEMORY
