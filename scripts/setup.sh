#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: a second run installs nothing new.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev
  qt6-webengine-dev libqt6webenginecore6-bin libqt6webengine6-data
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev libpng-dev libgif-dev libwebp-dev
  libcurl4-openssl-dev libgumbo-dev zlib1g-dev
  libx11-dev libxtst-dev libxext-dev libxi-dev libxrandr-dev
  libfreetype-dev libfontconfig-dev fonts-arphic-ukai fonts-dejavu-core
  xvfb xdotool x11-utils xauth x11-xserver-utils openbox xinput chromium
  libopencv-contrib-dev
  fonts-wqy-zenhei fonts-noto-cjk libtesseract-dev tesseract-ocr-chi-sim
  dovecot-core dovecot-pop3d
  librsvg2-bin desktop-file-utils
  libdbus-1-dev
  sway xwayland grim xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk
  pipewire wireplumber dbus qt6-wayland
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
