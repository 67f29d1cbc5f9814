#!/usr/bin/env bash
# Installs what is needed, builds the product and starts the drawing tool on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: run it under Xvfb, e.g. 'Xvfb :5 -screen 0 1920x1080x24 & DISPLAY=:5 bash scripts/run.sh'."
  exit 1
fi
cd build/bin
exec ./zorvex "$@"
