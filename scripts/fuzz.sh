#!/usr/bin/env bash
# Builds the libFuzzer targets (every target named fuzz_*, one piece per target in fuzz/*.cmake)
# with clang under AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/, and runs
# each of them for the given number of seconds (default 60).
#
#   bash scripts/fuzz.sh [seconds] [target...]
#
# Seeds come from fuzz/<name>_seeds/ for target fuzz_<name> when that folder exists; the
# growing corpus lives in build-fuzz/corpus/<target>/, crashes in build-fuzz/artifacts/<target>/.
# Exit status 0 only when every target ran clean.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
bash scripts/setup.sh

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVEX_FUZZ=ON -DZORVEX_UNIT_ONLY=ON >/dev/null

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(ninja -C build-fuzz -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | sort -u)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets found" >&2
  exit 1
fi
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
failed=()
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  corpus=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "fuzz/${name}_seeds" ] && seeds=("fuzz/${name}_seeds")
  echo "== $target: ${seconds}s"
  if build-fuzz/bin/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" \
       >"build-fuzz/$target.log" 2>&1; then
    echo "   clean: $(grep -E '^stat::number_of_executed_units' "build-fuzz/$target.log" | awk '{print $2}') inputs run," \
         "corpus $(ls "$corpus" | wc -l) files"
  else
    echo "   FAILED: see build-fuzz/$target.log and $artifacts/" >&2
    tail -n 30 "build-fuzz/$target.log" >&2
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets failed: ${failed[*]}" >&2
  exit 1
fi
echo "all fuzz targets ran clean: ${targets[*]}"
