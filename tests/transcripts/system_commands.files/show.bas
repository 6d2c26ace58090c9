PRINT "["; ZV.CmdLine$; "]"
