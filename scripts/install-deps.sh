#!/usr/bin/env bash
# Installs everything the build, the tests and the screenshots need on Debian 12:
# the i686 MinGW-w64 cross compiler (posix threads), 32-bit Wine, Xvfb, CMake,
# Ninja, GoogleTest sources, fonts, ImageMagick, clang (the second compiler the
# plugin-side sources are checked with; with clang-cl from clang-tools,
# llvm's dlltool and nm, lld and Wine's headers from libwine-dev also the
# Visual Studio ABI check), Python's jsonschema and yaml
# (the checker's report tests, the sample CI workflows), Chromium (the
# checker's HTML pages opened headless in their test), the debugger pair
# (gdbserver.exe for Wine, i686-w64-mingw32-gdb), x11vnc (to see the windows
# of a virtual display; iproute2's ss shows the test where it listens) and
# npm (unless one is there); and,
# through npm, the SARIF Multitool the checker's report tests validate its
# SARIF with (into ${ZEPHYRA_TOOLS_DIR:-~/.cache/zephyra-tools}, where the
# build looks for it); and, from Free Pascal's sources, its cross compiler
# for 32-bit Windows and that target's runtime units
# (scripts/install-fpc-win32.sh). Safe to run again: it only installs what is missing.
# Needs root or sudo for the packages.
set -euo pipefail

packages=(
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32:i386 xvfb xauth fonts-wine fonts-liberation
  cmake make ninja-build googletest imagemagick xdotool python3 python3-jsonschema python3-yaml clang clang-tools llvm lld libwine-dev
  gdb-mingw-w64 gdb-mingw-w64-target x11vnc iproute2 chromium
  fp-compiler fp-utils fpc-source-3.2.2
)
# npm from Debian only where there is none: a machine's own Node.js install
# (another npm) conflicts with Debian's package.
command -v npm >/dev/null 2>&1 || packages+=(npm)

sarif_multitool_version=5.7.0
tools_dir=${ZEPHYRA_TOOLS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zephyra-tools}
sarif_multitool_dir=$tools_dir/sarif-multitool
sarif_multitool=$sarif_multitool_dir/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool

# The package's own install step only makes the program executable; npm may
# hold install scripts back, so that is done here.
install_sarif_multitool() {
  if [ -x "$sarif_multitool" ] && "$sarif_multitool" --version 2>&1 | grep -q "^SARIF Multitool $sarif_multitool_version"; then
    return 0
  fi
  mkdir -p "$sarif_multitool_dir"
  npm install --prefix "$sarif_multitool_dir" --no-audit --no-fund --loglevel=error \
    "@microsoft/sarif-multitool-linux@$sarif_multitool_version"
  chmod u+x "$sarif_multitool"
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  install_sarif_multitool
  "${sudo_cmd[@]}" bash "$(dirname "$0")/install-fpc-win32.sh"
  exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_sarif_multitool
"${sudo_cmd[@]}" bash "$(dirname "$0")/install-fpc-win32.sh"
