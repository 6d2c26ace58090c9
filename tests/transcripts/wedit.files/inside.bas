print "before"
wedit
print "after"
