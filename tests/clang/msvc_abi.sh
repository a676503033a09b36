#!/usr/bin/env bash
# Visual Studio's ABI without Visual Studio: the C value library and the C
# plugin compiled by clang-cl for i686-pc-windows-msvc against Wine's MSVC
# runtime and Windows headers (libwine-dev), linked by lld-link with the
# plain-form .def ("EXPORTS DLLCreate", as MSVC's linker takes it). The
# objects must carry MSVC's stdcall decorations (_DLLCreate@20), the DLL
# must export the nine plain names, and plugincheck must pass it.
#
# The guide's /MT (the static MSVC runtime) needs MSVC's libcmt, which is
# not at hand here: the DLL links msvcrt.dll through MinGW's import library
# instead, with what the static runtime would have brought (the 64-bit
# arithmetic and stack-probe helpers from ntdll.dll, strnlen and floor from
# msvcrt.dll, _fltused) supplied by hand, and DllMain as the entry point.
# The kit's C++ headers are not compiled in MSVC mode: no MSVC C++
# standard library is at hand either.
#   msvc_abi.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/../sdk/sdktest.sh"  # exports_of
src=$1 build=$2
llvm=/usr/lib/llvm-14/bin
headers=/usr/include/wine/wine
mingw_lib=/usr/i686-w64-mingw32/lib
for tool in "$llvm/clang-cl" "$llvm/lld-link" "$llvm/llvm-dlltool" "$llvm/llvm-nm"; do
  [ -x "$tool" ] || { echo "FAIL: $tool is missing (scripts/install-deps.sh: clang-tools, llvm, lld)"; exit 1; }
done
[ -d "$headers/msvcrt" ] || { echo "FAIL: Wine's headers are missing (scripts/install-deps.sh: libwine-dev)"; exit 1; }
out=$(mktemp -d "${TMPDIR:-/tmp}/zephyra-msvc.XXXXXX")
trap 'rm -rf "$out"' EXIT

# Wine's oaidl.h declares pcVal as signed char * (the Windows SDK: CHAR *),
# which only Wine's headers make a warning of.
flags=(--target=i686-pc-windows-msvc /nologo /c /O2 /GS- /W4 /WX -Wno-pointer-sign -Wno-pointer-type-mismatch
  -D_MSVCR_VER=0 -imsvc "$headers/msvcrt" -imsvc "$headers/windows" -I "$src/sdk/include")
objects=()
for f in "$src"/sdk/cvalues/*.c "$src/sdk/examples/cplugin/cplugin.c"; do
  object=$out/$(basename "$f" .c).obj
  "$llvm/clang-cl" "${flags[@]}" "/Fo$object" -- "$f"
  objects+=("$object")
done
echo 'int _fltused = 0x9875; /* the floating-point marker the MSVC runtime defines */' >"$out/fltused.c"
"$llvm/clang-cl" "${flags[@]}" "/Fo$out/fltused.obj" -- "$out/fltused.c"
echo "ok: clang-cl compiled the C value library and the C plugin in MSVC mode without a warning"

"$llvm/llvm-nm" "$out/cplugin.obj" | grep -E " T _DLLCreate@20$" >/dev/null ||
  { "$llvm/llvm-nm" "$out/cplugin.obj"; echo "FAIL: no MSVC-decorated _DLLCreate@20 in cplugin.obj"; exit 1; }

printf 'LIBRARY ntdll.dll\nEXPORTS\n  _aulldiv\n  _aullrem\n  _alldiv\n  _allrem\n  _allmul\n  _chkstk\n' >"$out/ntdll.def"
printf 'LIBRARY msvcrt.dll\nEXPORTS\n  strnlen\n  floor\n' >"$out/msvcrt.def"
"$llvm/llvm-dlltool" -m i386 -d "$out/ntdll.def" -l "$out/ntdllhelpers.lib"
"$llvm/llvm-dlltool" -m i386 -d "$out/msvcrt.def" -l "$out/msvcrthelpers.lib"
# The plain form of the kit's own .def for the C plugin.
sed 's/ = .*//' "$build/sdk/examples/cplugin/cplugin_plugin.def" >"$out/cplugin.def"
grep -q '^  DLLCreate$' "$out/cplugin.def" || { cat "$out/cplugin.def"; echo "FAIL: no plain-form .def"; exit 1; }
"$llvm/lld-link" /nologo /DLL /ENTRY:DllMain /NODEFAULTLIB /SAFESEH:NO /MACHINE:X86 "/DEF:$out/cplugin.def" \
  "/OUT:$out/cplugin.dll" "${objects[@]}" "$out/fltused.obj" "$out/ntdllhelpers.lib" "$out/msvcrthelpers.lib" \
  "$mingw_lib/libkernel32.a" "$mingw_lib/libuser32.a" "$mingw_lib/libmsvcrt.a" "$mingw_lib/liboleaut32.a" \
  "$mingw_lib/libole32.a"

exported=$(exports_of "$out/cplugin.dll")
expected=$(sed -n 's/^  \([A-Za-z]*\)$/\1/p' "$out/cplugin.def" | sort)
[ "$exported" = "$expected" ] || { echo "$exported"; echo "FAIL: the DLL exports other names than the plain .def lists"; exit 1; }
echo "ok: lld-link exports the $(echo "$expected" | wc -l) plain names"

(cd "$out" && "$src/sdk/toolchain/wine-run.sh" "$build/bin/plugincheck.exe" cplugin.dll | tr -d '\r' >check.log) ||
  { cat "$out/check.log"; echo "FAIL: plugincheck on the C plugin built in MSVC mode"; exit 1; }
grep '^summary:' "$out/check.log"
echo "ok: the C plugin built in MSVC mode passes plugincheck"
