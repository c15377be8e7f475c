#!/usr/bin/env bash
# The CPU the game spends on its idle screens, as a share of one core:
#   bench/idle_cpu.sh [BUILD_DIR] [REPETITIONS]
# BUILD_DIR holds `nembrel` and tools/datakit/nembrel_datakit (default:
# build); REPETITIONS defaults to 5. The game runs on the data kit, headless
# (SDL's dummy drivers) and in a window on a private X server (Xvfb, no
# window manager), on each idle screen: the loading picture it stays on
# after the start, and the developer screen. Each measurement runs the game
# for 5 s and for 10 s and takes the CPU time (user and system, all threads)
# the process had used just before it was told to close; the difference over
# the 5 s between them leaves out the start-up. The X server's own CPU over
# the same runs is printed beside the window's figures, for information.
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
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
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

# Runs the game for a span and prints "GAME_TICKS SERVER_TICKS" used in it.
run_span() {
    local seconds=$1 mode=$2
    shift 2
    local user="$work/user"
    rm -rf "$user" && mkdir -p "$user"
    local server_before=0
    [ -n "$xvfb_pid" ] && server_before=$(cpu_ticks "$xvfb_pid")
    if [ "$mode" = headless ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
            "$game" --data "$work/data" --user "$user" "$@" 2>>"$work/stderr" &
    else
        env -u WAYLAND_DISPLAY DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
            "$game" --data "$work/data" --user "$user" "$@" 2>>"$work/stderr" &
    fi
    local pid=$!
    sleep "$seconds"
    local used
    used=$(cpu_ticks "$pid")
    local server_used=0
    [ -n "$xvfb_pid" ] && server_used=$(( $(cpu_ticks "$xvfb_pid") - server_before ))
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "idle_cpu: the game ended by itself ($mode $*):" >&2
        tail -5 "$work/stderr" >&2
        exit 1
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    echo "$used $server_used"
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
        local a_game a_server b_game b_server
        read -r a_game a_server < <(run_span "$short" "$mode" "$@")
        read -r b_game b_server < <(run_span "$long" "$mode" "$@")
        local span=$(( long - short ))
        shares+=("$(awk -v d=$(( b_game - a_game )) -v t="$clock_ticks" -v s="$span" 'BEGIN { printf "%.1f", 100 * d / t / s }')")
        server_shares+=("$(awk -v d=$(( b_server - a_server )) -v t="$clock_ticks" -v s="$span" 'BEGIN { printf "%.1f", 100 * d / t / s }')")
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
else
    echo "window: Xvfb is not installed; no window figures"
fi
