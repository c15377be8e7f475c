#!/usr/bin/env bash
# Builds the fuzz targets as libFuzzer programs with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz, and runs
# every target for SECONDS (default 60) from its corpus folder, which its
# seeds fill on the first run:
#   scripts/fuzz.sh [SECONDS]
# NEMBREL_FUZZ_JOBS targets run at once (default 4). Prints one line per
# target (executions, coverage, result) and exits non-zero when any target
# crashed; its log and the input that crashed it stay in build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
nembrel_ensure_packages
export CCACHE_BASEDIR="$PWD"
seconds=${1:-60}
case "$seconds" in ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac
fuzz_jobs=${NEMBREL_FUZZ_JOBS:-4}
out=build-fuzz

echo "== build the libFuzzer programs"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DNEMBREL_LIBFUZZER=ON -DNEMBREL_SANITIZE=address,undefined \
      -DNEMBREL_WERROR=OFF -DNEMBREL_TESTS=ON -DNEMBREL_BENCH=OFF >/dev/null
cmake --build "$out" -j "$(nembrel_jobs)" --target fuzz_programs

targets=()
for source in fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("$name")
done
mkdir -p "$out/corpus" "$out/logs" "$out/artifacts"

run_target() {
    local name=$1
    local log="$out/logs/$name.log"
    set +e
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$out/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 -rss_limit_mb=2560 \
        -artifact_prefix="$out/artifacts/$name-" "$out/corpus/$name" >"$log" 2>&1
    echo $? >"$out/logs/$name.rc"
}

echo "== run ${#targets[@]} targets for $seconds s each, $fuzz_jobs at once"
running=0
for name in "${targets[@]}"; do
    if [ "$running" -ge "$fuzz_jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_target "$name" &
    running=$((running + 1))
done
wait

failed=0
for name in "${targets[@]}"; do
    log="$out/logs/$name.log"
    rc=$(cat "$out/logs/$name.rc" 2>/dev/null || echo 1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | sed 's/cov: //')
    if [ "$rc" -eq 0 ]; then
        result=clean
    else
        result="CRASH (exit $rc, $log)"
        failed=1
    fi
    printf '%-28s %10s runs  cov %6s  %s\n' "$name" "${runs:-?}" "${cov:-?}" "$result"
done
exit "$failed"
