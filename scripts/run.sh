#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it:
#   scripts/run.sh [--data DIR] [other options of the game]
# Without --data the game runs on the data kit written into build-run/datakit.
# The release build has a folder of its own (build-run), apart from the
# test builds of scripts/test.sh, so that either script can run after the
# other without rebuilding what the other built.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
nembrel_ensure_packages
export CCACHE_BASEDIR="$PWD"
out=build-run

cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNEMBREL_WERROR=OFF -DNEMBREL_SANITIZE= \
      -DNEMBREL_TESTS=OFF -DNEMBREL_BENCH=OFF >/dev/null
cmake --build "$out" -j "$(nembrel_jobs)" --target nembrel nembrel_datakit

args=("$@")
has_data=0
for a in "$@"; do [ "$a" = "--data" ] && has_data=1; done
if [ "$has_data" -eq 0 ]; then
    "$out/tools/datakit/nembrel_datakit" "$out/datakit"
    args=(--data "$out/datakit" "${args[@]}")
fi
exec "$out/nembrel" "${args[@]}"
