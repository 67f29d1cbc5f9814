#!/usr/bin/env bash
# Makes the README's pictures from the real programs on a fresh Xvfb display:
#   docs/zorvex.png   the drawing tool with the console inside it, after a word was typed and
#                     drawn into the preview
#   docs/pictaro.png  the console alone, as it sits in the drawing tool
# Usage: bash scripts/screenshots.sh [word]   (default "cat")
set -euo pipefail
cd "$(dirname "$0")/.."
word=${1:-cat}
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target programs screen_shot -j "$(nproc)" >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
# The player's own settings and files stay out of the pictures.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" ZORVEX_WORK_FOLDER="$work/turn"
mkdir -p "$HOME"

bin=$PWD/build/bin
(cd "$bin" && exec ./zorvex) >"$work/zorvex.log" 2>&1 &
pids+=($!)
form=$(timeout 20 xdotool search --sync --class TForm1 | head -n1)
sleep 1

# Positions inside the drawing tool's window, as its layout places them.
click() { xdotool mousemove --window "$form" "$1" "$2" click 1; sleep 0.5; }
click 185 270                        # 输入本次题目
xdotool type --delay 50 "$word"
click 344 272                        # ↖文字转到绘画窗口
click 48 299                         # 启动游戏
console=$(timeout 20 xdotool search --sync --class TPictaroConsole | head -n1)
sleep 2

"$bin/screen_shot" docs/zorvex.png "$form"
"$bin/screen_shot" docs/pictaro.png "$console"
echo "docs/zorvex.png and docs/pictaro.png made on $DISPLAY"
