#!/usr/bin/env bash
# Installs everything the build, the tests and the screenshots need on Debian 12:
# the i686 MinGW-w64 cross compiler (posix threads), 32-bit Wine, Xvfb, CMake,
# GoogleTest sources, fonts, ImageMagick, clang (the second compiler the
# plugin-side sources are checked with; with lld and Wine's headers from
# libwine-dev also the Visual Studio ABI check), Python's jsonschema and yaml
# (the checker's report tests, the sample CI workflows), the debugger pair
# (gdbserver.exe for Wine, i686-w64-mingw32-gdb) and x11vnc (to see the
# windows of a virtual display). Safe to run again: it only installs
# what is missing. Needs root or sudo.
set -euo pipefail

packages=(
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32:i386 xvfb xauth fonts-wine fonts-liberation
  cmake make googletest imagemagick xdotool python3 python3-jsonschema python3-yaml clang lld libwine-dev
  gdb-mingw-w64 gdb-mingw-w64-target x11vnc
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
