#!/usr/bin/env bash
# The run command builds the programs and nothing else: it asks for the `programs` target, and
# that target builds zorvex without a single test or benchmark.
set -euo pipefail
source_dir=$1
build_dir=$2
fail() { echo "FAIL: $*"; exit 1; }

# 1. What run.sh asks the build for: run it with cmake and the program replaced by recorders.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/tree/build/bin" "$work/path"
cp "$source_dir/scripts/run.sh" "$work/tree/scripts/run.sh"
printf '#!/usr/bin/env bash\nexit 0\n' > "$work/tree/scripts/setup.sh"
printf '#!/usr/bin/env bash\necho "$*" >> "%s/cmake.log"\n' "$work" > "$work/path/cmake"
printf '#!/usr/bin/env bash\necho started > "%s/started"\n' "$work" > "$work/tree/build/bin/zorvex"
chmod +x "$work/path/cmake" "$work/tree/build/bin/zorvex"
DISPLAY=:0 PATH="$work/path:$PATH" bash "$work/tree/scripts/run.sh" >/dev/null
[ -f "$work/started" ] || fail "run.sh did not start the drawing tool"
grep -q -- '--build' "$work/cmake.log" || fail "run.sh did not build: $(cat "$work/cmake.log")"
while read -r line; do
  case "$line" in
    *--build*) [[ "$line" == *"--target programs"* ]] || fail "run.sh builds more than the programs: cmake $line" ;;
  esac
done < "$work/cmake.log"

# 2. What the programs target builds, from scratch.
commands=$(ninja -C "$build_dir" -t commands programs)
grep -q -- '-o bin/zorvex' <<<"$commands" || fail "the programs target does not build zorvex"
if grep -E -- '-o bin/[^ ]*(_test|bench)[^ ]*( |$)|gtest|benchmark' <<<"$commands" | head -3 | grep -q .; then
  fail "the programs target builds tests or benchmarks: $(grep -E -- '-o bin/[^ ]*(_test|bench)|gtest|benchmark' <<<"$commands" | head -3)"
fi
echo "run command builds only the programs"
