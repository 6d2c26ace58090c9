SUB ZV.PROMPT
  PRINT "ready> ";
END SUB
PRINT "no new line";
