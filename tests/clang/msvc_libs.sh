#!/usr/bin/env bash
# msvc_libs DIR: the libraries a Visual Studio link finds in the Windows SDK
# and in MSVC's static runtime, made in DIR under the names the linker is
# given (clang-cl-wine.cmake's ZEPHYRA_MSVC_LIBS): MinGW-w64's import
# libraries, and what the static runtime /MT names (MSVC's libcmt, not at
# hand) would bring to a C plugin: the 64-bit arithmetic and stack-probe
# helpers from ntdll.dll, strnlen and floor from msvcrt.dll, and _fltused.
msvc_libs() {
  local libs=$1 llvm=/usr/lib/llvm-14/bin mingw_lib=/usr/i686-w64-mingw32/lib name
  mkdir -p "$libs"
  for name in kernel32 user32 msvcrt oleaut32 ole32; do
    ln -sf "$mingw_lib/lib$name.a" "$libs/$name.lib"
  done
  printf 'LIBRARY ntdll.dll\nEXPORTS\n  _aulldiv\n  _aullrem\n  _alldiv\n  _allrem\n  _allmul\n  _chkstk\n' >"$libs/ntdll.def"
  printf 'LIBRARY msvcrt.dll\nEXPORTS\n  strnlen\n  floor\n' >"$libs/msvcrt.def"
  "$llvm/llvm-dlltool" -m i386 -d "$libs/ntdll.def" -l "$libs/ntdllhelpers.lib"
  "$llvm/llvm-dlltool" -m i386 -d "$libs/msvcrt.def" -l "$libs/msvchelpers.lib"
  echo 'int _fltused = 0x9875; /* the floating-point marker the MSVC runtime defines */' >"$libs/fltused.c"
  "$llvm/clang-cl" --target=i686-pc-windows-msvc /nologo /c "/Fo$libs/fltused.obj" -- "$libs/fltused.c" >/dev/null
  "$llvm/llvm-lib" /nologo "/out:$libs/fltused.lib" "$libs/fltused.obj"
}
