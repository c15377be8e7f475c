#!/bin/sh
# Starts the program on SDL's dummy drivers, lets it run a moment, asks it to
# close with SIGTERM and expects a clean exit with code 0. Further arguments
# go to the program. With NEMBREL_DATAKIT set to the data-kit program, the
# data folder is the kit, and the program must find every file it reads.
program=$1
work=$2
shift 2
rm -rf "$work" && mkdir -p "$work/data" "$work/user" || exit 1
if [ -n "$NEMBREL_DATAKIT" ]; then
    "$NEMBREL_DATAKIT" "$work/data" 2>"$work/kit-stderr" || { cat "$work/kit-stderr"; exit 1; }
    # The kit is written without reading anything it lacks.
    if [ -s "$work/kit-stderr" ]; then
        cat "$work/kit-stderr"
        echo "the data kit writer complained"
        exit 1
    fi
fi
"$program" --data "$work/data" --user "$work/user" "$@" 2>"$work/stderr" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the program ended by itself with code $?"
    cat "$work/stderr"
    exit 1
fi
kill -TERM "$pid"
wait "$pid"
code=$?
cat "$work/stderr"
echo "exit code $code"
[ "$code" -eq 0 ] || exit 1
if [ -n "$NEMBREL_DATAKIT" ] && grep -q "missing file\|refused\|not found\|using the system arrow" "$work/stderr"; then
    echo "the data kit lacks files the program reads"
    exit 1
fi
# The settings are written to the user root at exit, in their 527 bytes.
size=$(wc -c < "$work/user/nembrel.cfg" 2>/dev/null || echo none)
echo "nembrel.cfg: $size bytes"
[ "$size" = 527 ]
