' A ZV.PROMPT that fails does not become what CONTINUE resumes.
SUB ZV.PROMPT
  PRINT "p> ";
  IF FAILS THEN FAILS = 0: ERROR "prompt failed": PRINT "prompt resumed"
END SUB
PRINT "one"
END
PRINT "two"
