# Stands in for a text editor: says whether it was given a full path and
# which file, shows the first line, then adds a line to the file.
case "$1" in
    /*) echo "editor given the full path of $(basename "$1")" ;;
    *) echo "editor given [$1]" ;;
esac
head -n 1 "$1"
printf '\r\nprint "edited"' >> "$1"
