#!/usr/bin/env bash
# Installs what is needed, builds the programs (not the tests or benchmarks) and starts the
# drawing tool on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: run it under Xvfb, e.g. 'Xvfb :5 -screen 0 1920x1080x24 & DISPLAY=:5 bash scripts/run.sh'."
  exit 1
fi
bash scripts/setup.sh
log=$(mktemp)
if ! { cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build --target programs -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log"
  rm -f "$log"
  exit 1
fi
rm -f "$log"
cd build/bin
exec ./zorvex "$@"
