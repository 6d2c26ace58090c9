' Sends a command line to a device on a serial port and prints the reply,
' line by line, until the device has been quiet for a second.
' The port is COM1; say which device that is before starting, for instance
'   ZVCOM1=/dev/ttyUSB0 build/zorvan examples/serial.bas
CONST SETTINGS$ = "COM1:9600,N,8,1"
CONST QUIET = 1000

LINE INPUT "Command: "; CMD$
OPEN SETTINGS$ AS #1
PRINT #1, CMD$
LAST = TIMER
PART$ = ""
DO
  ' INPUT$ takes what has arrived, up to 255 bytes, without waiting for more
  R$ = INPUT$(255, #1)
  IF LEN(R$) > 0 THEN LAST = TIMER
  FOR I = 1 TO LEN(R$)
    C$ = MID$(R$, I, 1)
    IF C$ = CHR$(10) THEN
      PRINT "< "; PART$
      PART$ = ""
    ELSEIF C$ <> CHR$(13) THEN
      PART$ = PART$ + C$
    ENDIF
  NEXT
LOOP UNTIL TIMER - LAST > QUIET
IF LEN(PART$) > 0 THEN PRINT "< "; PART$
CLOSE #1
PRINT "Done."
