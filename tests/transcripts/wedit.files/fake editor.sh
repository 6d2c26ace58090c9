# Stands in for a text editor: says what it was given, shows the bytes of the
# file (CR as <, LF as >), then edits it.  An empty file gets a first program;
# otherwise lines holding "drop" go, "old" becomes "new" and a line is added.
# With a file named "fail" present it gives up with a non-zero status.
case "$1" in
    tmp/Zorvan-*.tmp) echo "editing a temporary file" ;;
    *) echo "editing [$1]" ;;
esac
printf 'received: '
tr '\r\n' '<>' < "$1"
echo
if [ -e fail ]; then exit 1; fi
if [ -s "$1" ]; then
    sed -i -e '/drop/d' -e 's/old/new/' "$1"
    if [ -n "$(tail -c 1 "$1")" ]; then printf '\r\n' >> "$1"; fi
    printf 'print "edited"' >> "$1"
else
    printf '10 print "old"\r\n20 print "drop me"\r\n30 print "kept"\r\n' > "$1"
fi
