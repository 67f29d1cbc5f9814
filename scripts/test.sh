#!/usr/bin/env bash
# Installs what is needed, builds everything (the benchmarks too) and runs every test: the unit and X11 tests of the
# normal build, then the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the tests of the code that runs on several threads at once under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEX_BENCH=ON
cmake --build build -j "$jobs"
bash scripts/check_test_timeouts.sh build
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVEX_SANITIZE=ON -DZORVEX_UNIT_ONLY=ON
cmake --build build-asan -j "$jobs"
bash scripts/check_test_timeouts.sh build-asan
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -L unit -j "$jobs")

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVEX_TSAN=ON -DZORVEX_UNIT_ONLY=ON
cmake --build build-tsan -j "$jobs" --target tsan_tests
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/../tests/tsan_suppressions.txt" \
   ctest --output-on-failure -L tsan -j "$jobs")
