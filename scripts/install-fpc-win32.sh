#!/usr/bin/env bash
# Builds Free Pascal's cross compiler for 32-bit Windows and that target's
# runtime units from Debian's packages (fp-compiler, fp-utils, fpc-source),
# which ship the compiler for Linux only. Installs the compiler as
# ppcross386 beside ppcx64, where `fpc -Pi386 -Twin32` looks for it, and the
# units under units/i386-win32/rtl, where /etc/fpc.cfg points that target.
# Does nothing when both are there. Needs root (it writes below /usr).
set -euo pipefail

version=$(fpc -iV)
native=$(readlink -f "$(command -v "ppcx64-$version" || command -v ppcx64)")
lib=$(dirname "$native")
units=$lib/units/i386-win32/rtl
if [ -x "$lib/ppcross386" ] && [ -f "$units/system.ppu" ]; then
  exit 0
fi

sources=/usr/share/fpcsrc/$version
[ -d "$sources/compiler" ] || { echo "install-fpc-win32.sh: $sources is missing (package fpc-source)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/fpc-win32.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$sources" "$work/src"
log=$work/build.log

# The message tables the compiler includes are generated, and the source
# package leaves them out: make them from fp-compiler's English messages.
cd "$work/src/compiler"
mkdir -p msg i386/units
cp "$lib/msg/errore.msg" msg/
fpc -v0 utils/msg2inc.pp >>"$log" 2>&1 || { cat "$log"; exit 1; }
utils/msg2inc msg/errore.msg msg msg >>"$log" 2>&1 || { cat "$log"; exit 1; }
fpc -v0 -Ur -Xs -O2 -Fui386 -Fusystems -Fii386 -FE. -FUi386/units -di386 -Fux86 -Fix86 -opp386 pp.pas \
  >>"$log" 2>&1 || { cat "$log"; exit 1; }

# The runtime units, with MinGW-w64's binutils; the source package lacks the
# i386 unit list that the makefiles include.
cd "$work/src/rtl"
[ -f i386/makefile.cpu ] || echo 'CPU_UNITS=cpu mmx' >i386/makefile.cpu
fpcmake -Tall >>"$log" 2>&1 && (cd win32 && fpcmake -Tall) >>"$log" 2>&1 || { cat "$log"; exit 1; }
make -C win32 -j "$(nproc)" all FPC="$work/src/compiler/pp386" OS_TARGET=win32 CPU_TARGET=i386 \
  BINUTILSPREFIX=i686-w64-mingw32- >>"$log" 2>&1 || { tail -40 "$log"; exit 1; }
[ -f units/i386-win32/system.ppu ] || { tail -40 "$log"; echo "install-fpc-win32.sh: no system unit built" >&2; exit 1; }

mkdir -p "$units"
cp units/i386-win32/* "$units/"
install -m 755 "$work/src/compiler/pp386" "$lib/ppcross386"
ln -sf "$lib/ppcross386" /usr/bin/ppcross386
echo "install-fpc-win32.sh: ppcross386 $version and $(ls "$units"/*.ppu | wc -l) units for i386-win32 installed in $lib"
