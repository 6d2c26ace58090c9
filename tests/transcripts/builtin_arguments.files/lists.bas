ON ERROR IGNORE
FOR K = 1 TO 2
  PRINT HEX$(255 + K); HEX$(255, 4 + K); OCT$(8 * K); BIN$(5, 8); STR$(1.5 * K, 8, 2, "*"); STR$(K, -6); STR$(7, 5, 2)
  PRINT MAX(1, 2 * K, 3); MIN(4, -K, 2.5); MAX(K); MIN(K, K)
  PRINT "a"; HEX$(): PRINT ZV.ErrMsg$
  PRINT "b"; HEX$(255, ): PRINT ZV.ErrMsg$
  PRINT "c"; STR$(): PRINT ZV.ErrMsg$
  PRINT "d"; STR$("x"): PRINT ZV.ErrMsg$
  PRINT "e"; MAX(1, , 3): PRINT ZV.ErrMsg$
  PRINT "f"; MIN(): PRINT ZV.ErrMsg$
  PRINT "g"; STR$(1, 2, 3, ""): PRINT ZV.ErrMsg$
  PRINT "h"; HEX$("x"): PRINT ZV.ErrMsg$
  PRINT "i"; MAX(1, "a"): PRINT ZV.ErrMsg$
NEXT K
ON ERROR ABORT
