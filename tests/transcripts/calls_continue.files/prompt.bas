' With a ZV.PROMPT SUB, the prompt's own call runs above the interrupted
' SUB and leaves its variables and loops alone.
SUB ZV.PROMPT
  LOCAL P
  FOR P = 1 TO 1
    PRINT "ok> ";
  NEXT P
END SUB
SUB S
  LOCAL I
  FOR I = 1 TO 3
    PRINT "I="; I
    IF I = 2 THEN END
  NEXT
  PRINT "done"
END SUB
S
