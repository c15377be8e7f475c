#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests, then
# builds and runs the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the audio tests (the only code with a
# thread of its own) under ThreadSanitizer, and last starts scripts/run.sh
# from the same clone. Exits non-zero on any failure. Build folders: build,
# build-asan and build-tsan (scripts/run.sh keeps to build-run); every
# option is given, so a folder configured by hand is set back to what the
# suite needs.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
nembrel_ensure_packages
export CCACHE_BASEDIR="$PWD"
jobs=$(nembrel_jobs)

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEMBREL_WERROR=ON -DNEMBREL_SANITIZE= \
      -DNEMBREL_TESTS=ON -DNEMBREL_BENCH=ON -DNEMBREL_LIBFUZZER=OFF >/dev/null
cmake --build build -j "$jobs"
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
# -O1 keeps every check and runs the long simulation tests about three
# times faster than -O0.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DNEMBREL_SANITIZE=address,undefined \
      -DNEMBREL_WERROR=OFF -DNEMBREL_TESTS=ON -DNEMBREL_BENCH=OFF -DNEMBREL_LIBFUZZER=OFF \
      -DNEMBREL_SOAK_TICKS=2000 >/dev/null
cmake --build build-asan -j "$jobs"
echo "== tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 1200

echo "== audio tests under ThreadSanitizer"
# GCC's object-size warnings misfire on instrumented code: no -Werror here.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEMBREL_SANITIZE=thread \
      -DNEMBREL_TESTS=ON -DNEMBREL_BENCH=OFF -DNEMBREL_WERROR=OFF -DNEMBREL_LIBFUZZER=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target test_audio test_platform
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
build-tsan/tests/audio/test_audio --gtest_brief=1
build-tsan/tests/platform/test_platform --gtest_brief=1 --gtest_filter='AudioMixer*:PeriodicTimer*:TimerService*'
unset TSAN_OPTIONS

echo "== scripts/run.sh --help after the suite, from the same clone"
usage=$(scripts/run.sh --help)
case "$usage" in
    *"--data DIR"*) ;;
    *) echo "scripts/run.sh --help printed no usage:"; echo "$usage"; exit 1 ;;
esac
echo "== all tests passed"
