#!/usr/bin/env bash
# Compiles what a plugin author compiles (the C value library, the C++
# runtime, the examples) with clang for i686-w64-windows-gnu, warnings as
# errors; fails on a GCC-only construct in those sources outside a *_gcc.h
# header; links the C plugin from clang's objects and runs plugincheck on it.
#   clang_build.sh SOURCE_DIR BUILD_DIR MINGW_CC MINGW_CXX
set -euo pipefail
src=$1 build=$2 mingw_cc=$3 mingw_cxx=$4
command -v clang >/dev/null || { echo "FAIL: clang is not installed (scripts/install-deps.sh)"; exit 1; }
out=$(mktemp -d "${TMPDIR:-/tmp}/zephyra-clang.XXXXXX")
trap 'rm -rf "$out"' EXIT

c_sources=("$src"/sdk/cvalues/*.c "$src"/sdk/examples/*/*.c)
cxx_sources=("$src"/sdk/runtime/*.cpp "$src"/sdk/examples/*/*.cpp)

# Language extensions of GCC that MSVC lacks; a form a compiler needs of its
# own belongs in a header that has both.
# GCC-only constructs live in headers of their own (*_gcc.h) and nowhere else.
if grep -nE --exclude='*_gcc.h' '__attribute__|__asm__|\basm\b|__builtin_|__extension__|\btypeof\b|__typeof__' \
    "${c_sources[@]}" "${cxx_sources[@]}" "$src"/sdk/include/zephyra/*; then
  echo "FAIL: GCC-only constructs in the plugin-side sources outside a *_gcc.h header (above)"
  exit 1
fi

# clang finds the MinGW-w64 headers itself; libstdc++'s are where the MinGW
# compiler keeps them.
cxx_includes=()
while read -r dir; do
  cxx_includes+=(-isystem "$dir")
done < <(echo | "$mingw_cxx" -xc++ -E -v - 2>&1 | sed -n '/search starts here:/,/End of search/p' | grep '/include/c++')

# The contract, and the form layer and host-call guard the examples link
# (include root sdk/: "forms/forms.h").
flags=(--target=i686-w64-windows-gnu -O2 -Wall -Wextra -pedantic -Wgnu -Werror -I"$src/sdk/include" -I"$src/sdk")
# Each source's object in a folder named after the source's own folder.
object_of() {
  mkdir -p "$out/$(basename "$(dirname "$1")")"
  echo "$out/$(basename "$(dirname "$1")")/$(basename "$1").o"
}
for f in "${c_sources[@]}"; do
  clang "${flags[@]}" -std=c11 -c "$f" -o "$(object_of "$f")"
done
for f in "${cxx_sources[@]}"; do
  clang++ "${flags[@]}" -std=c++17 -DNOMINMAX "${cxx_includes[@]}" -c "$f" -o "$(object_of "$f")"
done
echo "ok: clang compiled ${#c_sources[@]} C and ${#cxx_sources[@]} C++ sources without a warning"

# The C plugin from clang's objects alone, linked as zephyra_plugin() links it.
"$mingw_cc" -shared -o "$out/cplugin.dll" "$out/cplugin/cplugin.c.o" "$out"/cvalues/*.o \
  "$build/sdk/examples/cplugin/cplugin_plugin.def" -static -Wl,--disable-stdcall-fixup -loleaut32 -lole32
(cd "$out" && "$src/sdk/toolchain/wine-run.sh" "$build/bin/plugincheck.exe" cplugin.dll) || {
  echo "FAIL: plugincheck on the C plugin built by clang"
  exit 1
}
echo "ok: the C plugin built by clang passes plugincheck"
