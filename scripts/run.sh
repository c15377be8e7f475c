#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it:
#   scripts/run.sh [--data DIR] [other options of the game]
# Without --data the game runs on the data kit built into build/datakit.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
nembrel_ensure_packages
export CCACHE_BASEDIR="$PWD"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nembrel_jobs)"

args=("$@")
has_data=0
for a in "$@"; do [ "$a" = "--data" ] && has_data=1; done
if [ "$has_data" -eq 0 ]; then
    if [ -x build/tools/datakit/nembrel_datakit ]; then
        build/tools/datakit/nembrel_datakit build/datakit
        args=(--data build/datakit "${args[@]}")
    else
        echo "No data kit is built yet; starting on the current folder." >&2
    fi
fi
exec build/nembrel "${args[@]}"
