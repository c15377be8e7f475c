#!/bin/sh
# The README's usage line names every option the program's own usage names.
program=$1
readme=$2
options=$("$program" --help | sed -n '/^usage:/,/^$/p' | grep -o -- '[-+][-a-z]*' | sort -u)
usage=$(sed -n '/^    nembrel \[/,/^$/p' "$readme")
[ -n "$options" ] || { echo "the program printed no usage"; exit 1; }
missing=0
for option in $options; do
    case "$usage" in
    *"$option"*) ;;
    *) echo "the README's usage line lacks $option"; missing=1 ;;
    esac
done
exit $missing
