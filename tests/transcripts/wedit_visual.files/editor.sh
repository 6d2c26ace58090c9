# Stands in for a text editor: names the variable it was chosen by ($1) and
# the directory of the file it was given ($2), and writes a one-line program.
echo "chosen by $1, editing a file in $(dirname "$2")"
printf 'print "from %s"' "$1" > "$2"
