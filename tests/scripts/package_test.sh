#!/usr/bin/env bash
# The Debian package as a player gets it: CPack builds it from the build folder, it is unpacked
# into a fresh root, and the installed programs answer --help and --version without a display
# and come up on a fresh Xvfb, run by a player who cannot write the program folder.
set -euo pipefail
source_dir=$1
build_dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for pid in $(cat "$work/pids" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

# 1. The package.
(cd "$build_dir" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^project(zorvex VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
deb="$work/package/zorvex_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$work/package")"

# Its dependencies: what the programs link, and what they load or start at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libcurl4 libgumbo1 libjpeg62-turbo libpng16-16 \
              libgif7 libwebp7 libfreetype6 libx11-6 libxtst6 libxrandr2 fonts-wqy-zenhei fonts-arphic-ukai xdg-utils; do
  grep -Eq "(^|[ ,])$needed([ ,(]|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# The web page engine's page process comes with the package that Chromium's engine needs.
if env -u LD_LIBRARY_PATH ldd "$build_dir/bin/Pictaro" | grep -q libQt6WebEngineCore; then
  grep -Eq "(^|[ ,])libqt6webenginecore6-bin([ ,(]|$)" <<<"$depends" || fail "Depends lacks the web engine's page process: $depends"
fi

# 2. Unpacked into a fresh root: one program folder, links in the PATH, the menu entry and icons.
root="$work/root"
dpkg -x "$deb" "$root"
program_dir="$root/usr/lib/zorvex"
expected=(zorvex Pictaro Vendra.so libplatform.so 更新说明.txt glyph_dictionary_builder)
[ -f "$source_dir/console/plugin/component_entry.cpp" ] && expected+=(KEplugin.so KEdata/kestDMtext.txt KEdata/giveup.bmp)
for file in "${expected[@]}"; do
  [ -f "$program_dir/$file" ] || fail "the program folder lacks $file: $(ls "$program_dir")"
done
for program in zorvex Pictaro; do
  [ "$(readlink -f "$root/usr/bin/$program")" = "$(readlink -f "$program_dir/$program")" ] ||
    fail "/usr/bin/$program does not lead to the program folder"
done
desktop-file-validate "$root/usr/share/applications/zorvex.desktop" || fail "the menu entry is not valid"
grep -q '^Exec=zorvex$' "$root/usr/share/applications/zorvex.desktop" || fail "the menu entry does not start zorvex"
grep -q '^Icon=zorvex$' "$root/usr/share/applications/zorvex.desktop" || fail "the menu entry names no zorvex icon"
for icon in scalable/apps/zorvex.svg 48x48/apps/zorvex.png 128x128/apps/zorvex.png 256x256/apps/zorvex.png; do
  [ -s "$root/usr/share/icons/hicolor/$icon" ] || fail "no icon $icon"
done
# A PNG's width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tx1 -j16 -N8 "$root/usr/share/icons/hicolor/48x48/apps/zorvex.png" | tr -d ' \n')
[ "$size" = "0000003000000030" ] || fail "the 48-pixel icon has another size: $size"

# The programs find the platform library in their own folder, not in the build.
libraries=(zorvex Pictaro Vendra.so)
[ -f "$program_dir/KEplugin.so" ] && libraries+=(KEplugin.so)
for binary in "${libraries[@]}"; do
  resolved=$(env -u LD_LIBRARY_PATH ldd "$program_dir/$binary")
  ! grep -q 'not found' <<<"$resolved" || fail "$binary misses libraries: $(grep 'not found' <<<"$resolved")"
  grep -q "libplatform.so => $program_dir/libplatform.so" <<<"$resolved" ||
    fail "$binary does not take the platform library from its folder: $(grep libplatform <<<"$resolved")"
done

# 3. --help and --version without a display, by the locale's language.
for program in zorvex Pictaro; do
  out=$(env -u DISPLAY -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 "$root/usr/bin/$program" --version) || fail "$program --version"
  [ "$out" = "$program $version" ] || fail "$program --version said: $out"
  out=$(env -u DISPLAY -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 "$root/usr/bin/$program" --help) || fail "$program --help"
  grep -q "^Usage: $program" <<<"$out" || fail "$program --help in English said: $out"
  out=$(env -u DISPLAY -u LC_ALL LC_MESSAGES=zh_CN.UTF-8 "$root/usr/bin/$program" --help) || fail "$program --help (zh)"
  grep -q "^用法：$program" <<<"$out" || fail "$program --help in Chinese said: $out"
done

# 4. The installed tool on a fresh Xvfb. As root the program folder is writable anyway, so the
# programs run as an unprivileged player, as from a real installation.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

player_home="$work/home"
mkdir -p "$player_home" "$work/start"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$player_home" "$work/start"
  as_player=(runuser -u nobody --)
fi
start() {
  (cd "$work/start" && exec "${as_player[@]}" env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u LD_LIBRARY_PATH \
      HOME="$player_home" DISPLAY="$DISPLAY" "$@") >>"$work/programs.log" 2>&1 &
  echo $! >>"$work/pids"
}
wait_for_class() {
  for _ in $(seq 200); do
    xdotool search --class "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
start "$root/usr/bin/zorvex"
wait_for_class TForm1 || fail "the installed zorvex shows no window: $(cat "$work/programs.log")"
if [ -n "${as_player[*]}" ]; then
  [ -d "$player_home/.local/share/zorvex" ] || fail "the installed zorvex did not make the player's work folder"
  [ "$(readlink -f "$player_home/.local/share/zorvex/更新说明.txt")" = "$(readlink -f "$program_dir/更新说明.txt")" ] ||
    fail "the notes cannot be opened from the work folder"
fi
start "$root/usr/bin/Pictaro"
wait_for_class TPictaroConsole || fail "the installed console shows no window: $(cat "$work/programs.log")"
console=$(xdotool search --class TPictaroConsole | head -n1)
form=$(xdotool search --class TForm1 | head -n1)
# The console sits inside the drawing tool's window: its ancestors include the main window.
xwininfo -tree -id "$form" | grep -q "$(printf '0x%x' "$console")" || fail "the console did not join the drawing tool's window"
echo "package installs and runs: $(basename "$deb")"
