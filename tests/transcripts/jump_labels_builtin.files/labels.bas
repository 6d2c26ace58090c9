' Labels spelled like built-in values are jumped to, not evaluated.
GOTO Pi
PRINT "line two"
PRINT "line three: wrong"
Pi:
PRINT "at Pi"
GOSUB ZV.Errno
ON 2 GOTO Nowhere, Rnd
PRINT "after ON: wrong"
Rnd: PRINT "at Rnd"
ON 1 GOSUB Sin, Pi
RESTORE ZV.Ver
READ A$: PRINT A$
IF 1 GOTO Pos
PRINT "after IF: wrong"
Pos: PRINT "at Pos"
END
ZV.Errno: PRINT "in the GOSUB at ZV.Errno": RETURN
Sin: PRINT "in the GOSUB at Sin": RETURN
ZV.Ver: DATA "read after the label ZV.Ver"
