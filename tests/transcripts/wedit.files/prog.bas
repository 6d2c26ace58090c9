10 print "old one"
print "drop this"
print "stays"
