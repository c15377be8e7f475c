#!/usr/bin/env bash
# The two-process soak at any length: scripts/soak.sh TICKS (20,000 when
# not given; 100,000 for the long run). Uses the optimised build folder,
# which scripts/test.sh makes.
set -euo pipefail
cd "$(dirname "$0")/.."
ticks="${1:-20000}"
case "$ticks" in
  ''|*[!0-9]*) echo "usage: scripts/soak.sh [TICKS]" >&2; exit 2 ;;
esac
cmake --build build --target test_net nembrel_sim
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy NEMBREL_SOAK_TICKS="$ticks" \
    build/tests/net/test_net --gtest_filter=Soak.*
