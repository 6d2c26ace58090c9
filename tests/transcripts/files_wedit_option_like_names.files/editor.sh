# Stands in for a text editor: names the word it was given for the file, then
# adds a line to it.
echo "editor given [$1]"
printf '\r\nprint "edited"' >> "$1"
