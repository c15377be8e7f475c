#!/bin/sh
# Starts the program on SDL's dummy drivers, lets it run a moment, asks it to
# close with SIGTERM and expects a clean exit with code 0. Further arguments
# go to the program.
program=$1
work=$2
shift 2
rm -rf "$work" && mkdir -p "$work/data" "$work/user" || exit 1
"$program" --data "$work/data" --user "$work/user" "$@" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the program ended by itself with code $?"
    exit 1
fi
kill -TERM "$pid"
wait "$pid"
code=$?
echo "exit code $code"
[ "$code" -eq 0 ] || exit 1
# The settings are written to the user root at exit, in their 527 bytes.
size=$(wc -c < "$work/user/nembrel.cfg" 2>/dev/null || echo none)
echo "nembrel.cfg: $size bytes"
[ "$size" = 527 ]
