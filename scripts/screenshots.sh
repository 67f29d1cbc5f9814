#!/usr/bin/env bash
# Makes the README's pictures from the real programs on a fresh Xvfb display:
#   docs/zorvex.png   the drawing tool with the console inside it, after a turn: the word read, a
#                     search, a picture picked and handed to the drawing tool's preview
#   docs/pictaro.png  the console alone, as it sits in the drawing tool
# The console reads the word from the test game's window when the build has the test game (else
# the word is typed into the drawing tool); the search runs against a results page on loopback
# showing docs/pictures/cat.svg.
# Usage: bash scripts/screenshots.sh [word]   (default "猫")
set -euo pipefail
cd "$(dirname "$0")/.."
word=${1:-猫}
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The test game (a window showing a question line) lets the console read the word itself.
tools=(programs screen_shot picture_server)
has_game=no
targets=$(ninja -C build -t targets all 2>/dev/null)
if grep -q '^game:' <<<"$targets"; then tools+=(game); has_game=yes; fi
cmake --build build --target "${tools[@]}" -j "$(nproc)" >/dev/null
bin=$PWD/build/bin

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
# The player's own settings and files stay out of the pictures.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" ZORVEX_WORK_FOLDER="$work/turn"
mkdir -p "$HOME"

# The results page: the same picture in every place, so any number button picks it.
rsvg-convert -o "$work/cat.png" docs/pictures/cat.svg
coproc SERVER { exec "$bin/picture_server" $(for _ in $(seq 12); do echo "$work/cat.png"; done); }
pids+=("$SERVER_PID")
read -r search_host <&"${SERVER[0]}"
export ZORVEX_SEARCH_HOST=$search_host

(cd "$bin" && exec ./zorvex) >"$work/zorvex.log" 2>&1 &
pids+=($!)
form=$(timeout 20 xdotool search --sync --class TForm1 | head -n1)
sleep 1

# Positions inside the drawing tool's client area (below its menu bar), as its layout places
# them; the console sits at (0, 300) of it.
menu=20
click() { xdotool mousemove --window "$form" "$1" $(($2 + menu)) click 1; sleep 0.5; }
click 48 280                         # 启动游戏
console=$(timeout 20 xdotool search --sync --class TPictaroConsole | head -n1)
sleep 1
if [ "$has_game" = yes ]; then
  # The game's question line, read by the console: drag its plus sign onto the game, then
  # press 手动识题.
  # The game runs until its input ends: a pipe this script holds open.
  mkfifo "$work/game.in"
  "$bin/game" "word=$word" x=0 y=120 "giveup=$bin/KEdata/giveup.bmp" <"$work/game.in" >"$work/game.out" &
  pids+=($!)
  exec 7>"$work/game.in"
  for _ in $(seq 100); do grep -q '^ready' "$work/game.out" 2>/dev/null && break; sleep 0.1; done
  read -r _ _ _ game_left game_top <"$work/game.out"
  xdotool mousemove --window "$form" 380 $((300 + 168 + menu)) mousedown 1
  sleep 0.5
  xdotool mousemove $((game_left + 300)) $((game_top + 60))
  sleep 0.5
  xdotool mousemove $((game_left + 450)) $((game_top + 60))
  sleep 0.5
  xdotool mouseup 1
  sleep 0.5
  click 394 $((300 + 123))           # 手动识题
  for _ in $(seq 50); do [ "$(xdotool getwindowname "$form")" = "$word" ] && break; sleep 0.2; done
  [ "$(xdotool getwindowname "$form")" = "$word" ] || { echo "the console did not read \"$word\" from the game" >&2; exit 1; }
else
  click 185 250                      # 输入本次题目
  xdotool type --delay 50 "$word"
  sleep 0.5
fi
click 389 317                        # 搜图
sleep 5                              # the page, its pictures and the console's one-second tick
click 10 358                         # 按钮3
sleep 1
click 344 280                        # ↖图片转到绘画窗口
sleep 1

"$bin/screen_shot" docs/zorvex.png "$form"
"$bin/screen_shot" docs/pictaro.png "$console"
echo "docs/zorvex.png and docs/pictaro.png made on $DISPLAY"
