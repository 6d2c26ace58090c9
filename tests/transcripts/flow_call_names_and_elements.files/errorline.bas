' A trapped ERROR leaves the line it stands in named for later reports.
PRINT "start"
ON ERROR SKIP: ERROR "boom": PRINT ZV.ErrMsg$: PRINT 1/0
