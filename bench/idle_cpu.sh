#!/usr/bin/env bash
# The CPU the game spends on its idle screens, as a share of one core:
#   bench/idle_cpu.sh [BUILD_DIR] [REPETITIONS]
# BUILD_DIR holds `nembrel` and tools/datakit/nembrel_datakit (default:
# build); REPETITIONS defaults to 5. The game runs on the data kit, headless
# (SDL's dummy drivers) and in a window on a private X server (Xvfb, no
# window manager), on each idle screen: the loading picture it stays on
# after the start, and the developer screen; and, for comparison, the kit's
# sample map in the game screen (not idle: the world is drawn every frame,
# though a view that holds still draws the same image). Each measurement
# runs the game for 10 s and reads the CPU time (user and system, all
# threads) the process has used at 5 s and at 10 s: the difference, a 10 s
# run less a 5 s run, leaves out the start-up. The X server's own CPU over
# the same 5 s is printed beside the window's figures, for information.
# NEMBREL_IDLE_SHORT and NEMBREL_IDLE_LONG change the two spans (seconds).
set -euo pipefail

build=${1:-build}
repetitions=${2:-5}
short=${NEMBREL_IDLE_SHORT:-5}
long=${NEMBREL_IDLE_LONG:-10}
game="$build/nembrel"
datakit="$build/tools/datakit/nembrel_datakit"
for program in "$game" "$datakit"; do
    if [ ! -x "$program" ]; then
        echo "idle_cpu: $program is missing (build it first)" >&2
        exit 2
    fi
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    for pid in $game_pid $xvfb_pid; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
"$datakit" "$work/data" >/dev/null 2>&1

clock_ticks=$(getconf CLK_TCK)

# User and system time of a process so far, in clock ticks (fields 14 and 15
# of /proc/PID/stat, counted after the command's closing parenthesis).
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }
    stat=${stat##*) }
    set -- $stat
    echo $(( ${12} + ${13} ))
}

# Runs the game for the long span and sets the CPU it had used (in clock
# ticks) at the short span and at the long one, and the X server's over the
# same two points: game_short, game_long, server_short, server_long. The
# process at the short span is what a run of that span would have used, so
# the difference is a long run less a short one, without the spread of two
# start-ups.
run_spans() {
    local mode=$1
    shift
    local user="$work/user"
    rm -rf "$user" && mkdir -p "$user"
    if [ "$mode" = headless ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
            "$game" --data "$work/data" --user "$user" "$@" 2>>"$work/stderr" &
    else
        env -u WAYLAND_DISPLAY DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
            "$game" --data "$work/data" --user "$user" "$@" 2>>"$work/stderr" &
    fi
    game_pid=$!
    server_short=0
    server_long=0
    sleep "$short"
    game_short=$(cpu_ticks "$game_pid")
    [ -n "$xvfb_pid" ] && server_short=$(cpu_ticks "$xvfb_pid")
    sleep $(( long - short ))
    game_long=$(cpu_ticks "$game_pid")
    [ -n "$xvfb_pid" ] && server_long=$(cpu_ticks "$xvfb_pid")
    if ! kill -0 "$game_pid" 2>/dev/null; then
        echo "idle_cpu: the game ended by itself ($mode $*):" >&2
        tail -5 "$work/stderr" >&2
        exit 1
    fi
    kill -TERM "$game_pid"
    wait "$game_pid" || true
    game_pid=
}

# The median and the minimum of a list of numbers, one a line.
median_of() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
min_of() { sort -g | head -1; }

# Prints one screen's line: the game's share of a core (minimum, median and
# every repetition) and, in the window, the X server's median.
measure() {
    local label=$1 mode=$2
    shift 2
    local shares=() server_shares=()
    for ((r = 0; r < repetitions; ++r)) {
        run_spans "$mode" "$@"
        local span=$(( long - short ))
        shares+=("$(awk -v d=$(( game_long - game_short )) -v t="$clock_ticks" -v s="$span" 'BEGIN { printf "%.1f", 100 * d / t / s }')")
        server_shares+=("$(awk -v d=$(( server_long - server_short )) -v t="$clock_ticks" -v s="$span" 'BEGIN { printf "%.1f", 100 * d / t / s }')")
    }
    local min median all
    min=$(printf '%s\n' "${shares[@]}" | min_of)
    median=$(printf '%s\n' "${shares[@]}" | median_of)
    all=$(printf '%s ' "${shares[@]}")
    printf '%-9s %-20s min %5.1f %%  median %5.1f %%  (%s)' "$mode" "$label" "$min" "$median" "${all% }"
    if [ "$mode" = window ]; then
        printf '  X server median %.1f %%' "$(printf '%s\n' "${server_shares[@]}" | median_of)"
    fi
    printf '\n'
}

echo "share of a core, ${long} s run less ${short} s run, $repetitions repetitions (goal: headless under 10 %, window under 25 %)"
measure "loading picture" headless
measure "developer screen" headless --dev-screen
measure "sample map (game)" headless --map sample

if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 100; ++i)) {
        [ -s "$work/display" ] && break
        sleep 0.1
    }
    if [ ! -s "$work/display" ]; then
        echo "window: Xvfb did not start; no window figures"
        exit 0
    fi
    display=":$(head -1 "$work/display")"
    measure "loading picture" window
    measure "developer screen" window --dev-screen
    measure "sample map (game)" window --map sample
else
    echo "window: Xvfb is not installed; no window figures"
fi
