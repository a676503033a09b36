#!/usr/bin/env bash
# Visual Studio's ABI without Visual Studio, through the installed kit's
# package: the C example configured with find_package(ZephyraPluginKit) and
# zephyra_plugin() by clang-cl for i686-pc-windows-msvc (clang-cl-wine.cmake:
# Wine's MSVC runtime and Windows headers, lld-link, llvm-rc), as the guide's
# Windows workflow configures it, built with warnings as errors, and its
# CHECK test run by ctest. The package must build the C value library from
# its sources with the static runtime, write the plain-form .def (MSVC's
# linker binds "DLLCreate" to _DLLCreate@20 itself) and the version
# resource; the DLL must export the nine plain names, import system DLLs
# only, and pass plugincheck.
#
# The static runtime /MT names (MSVC's libcmt) is not at hand here: the DLL
# links msvcrt.dll through MinGW's import library instead, with the rest
# from msvc_libs.sh, and DllMain as the entry point. The kit's C++ runtime is
# not compiled in MSVC mode: no MSVC C++ standard library is at hand either.
#   msvc_abi.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/../sdk/sdktest.sh"  # sdk_installed, exports_of
source "$(dirname "$0")/msvc_libs.sh"
src=$1 build=$2
llvm=/usr/lib/llvm-14/bin
headers=/usr/include/wine/wine
for tool in clang-cl lld-link llvm-dlltool llvm-lib llvm-nm llvm-rc; do
  [ -x "$llvm/$tool" ] || fail "$llvm/$tool is missing (scripts/install-deps.sh: clang-tools, llvm, lld)"
done
[ -d "$headers/msvcrt" ] || fail "Wine's headers are missing (scripts/install-deps.sh: libwine-dev)"
sdk_installed "$build"

libs=$work/msvc-libs
msvc_libs "$libs"

project=$work/cplugin
cp -r "$sdk/share/zephyra/examples/cplugin" "$project"

# A 64-bit MSVC configuration stops in find_package with the cure for it.
printf 'include(%s)\nset(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)\n' "$src/tests/clang/clang-cl-wine.cmake" \
  >"$work/clang-cl-x64.cmake"
if cmake -S "$project" -B "$work/x64" -DCMAKE_TOOLCHAIN_FILE="$work/clang-cl-x64.cmake" -DCMAKE_PREFIX_PATH="$sdk" \
  >"$work/x64.log" 2>&1; then
  fail "a 64-bit clang-cl configuration found the package"
fi
grep -q -- "-A Win32 (Visual Studio)" "$work/x64.log" || { cat "$work/x64.log"; fail "the 64-bit MSVC configuration's message names no cure"; }
echo "ok: a 64-bit MSVC configuration stops in find_package: $(grep -o 'builds for [^:]*' "$work/x64.log")"
cmake -S "$project" -B "$project/build" -DCMAKE_TOOLCHAIN_FILE="$src/tests/clang/clang-cl-wine.cmake" \
  -DZEPHYRA_MSVC_LIBS="$libs" -DCMAKE_CROSSCOMPILING_EMULATOR="$sdk/share/zephyra/toolchain/wine-run.sh" \
  -DCMAKE_PREFIX_PATH="$sdk" -DCMAKE_BUILD_TYPE=Release -DZEPHYRA_CHECK_REPORTS="$project/reports" \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$project/configure.log" 2>&1 ||
  { cat "$project/configure.log"; fail "configuring the C example with clang-cl through the package"; }
grep -q "The C compiler identification is Clang" "$project/configure.log" || { cat "$project/configure.log"; fail "not clang-cl"; }
author_build "$project" || { cat "$project/build.log"; fail "building the C example with clang-cl through the package"; }
echo "ok: the package configured and built the C example with clang-cl in MSVC mode, warnings as errors"

# Every object of the plugin and of the value library compiled for the
# static runtime, by clang-cl in MSVC mode.
/usr/bin/python3 - "$project/build/compile_commands.json" <<'PY' || fail "not every object is compiled by clang-cl with the static runtime"
import json, sys
commands = json.load(open(sys.argv[1]))
sources = sorted(c["file"].rsplit("/", 1)[1] for c in commands)
wrong = [c["file"] for c in commands if "clang-cl" not in c["command"] or not {"-MT", "/MT"} & set(c["command"].split())]
print("compiled with -MT:", " ".join(sources))
assert "cplugin.c" in sources and "messagevalue.c" in sources, sources
sys.exit(1 if wrong else 0)
PY

nm_out=$("$llvm/llvm-nm" "$project"/build/CMakeFiles/cplugin.dir/cplugin.c.obj)
grep -qE " T _DLLCreate@20$" <<<"$nm_out" || { echo "$nm_out"; fail "no MSVC-decorated _DLLCreate@20 in the plugin's object"; }
def=$project/build/cplugin_plugin.def
grep -q '^  DLLCreate$' "$def" || { cat "$def"; fail "the package wrote no plain-form .def for the MSVC family"; }

dll=$project/build/cplugin.dll
exported=$(exports_of "$dll")
expected=$(sed -n 's/^  \([A-Za-z]*\)$/\1/p' "$def" | sort)
[ "$(wc -l <<<"$expected")" -eq 9 ] || { cat "$def"; fail "the .def does not list the program plugin's nine names"; }
[ "$exported" = "$expected" ] || { echo "$exported"; fail "the DLL exports other names than the plain .def lists"; }
echo "ok: the DLL exports the $(wc -l <<<"$expected") plain names behind the MSVC-decorated symbols"

imports=$(i686-w64-mingw32-objdump -p "$dll" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
for name in $imports; do
  case $name in kernel32.dll | user32.dll | msvcrt.dll | oleaut32.dll | ole32.dll | ntdll.dll) ;;
  *) fail "the DLL imports $name (imports: $imports)" ;;
  esac
done
/usr/bin/python3 - "$dll" <<'PY' || fail "the DLL has no version resource with its description"
import sys
data = open(sys.argv[1], "rb").read()
for text in ("VS_VERSION_INFO", "FileDescription", "C plugin", "040704E4"):
    assert text.encode("utf-16-le") in data, text
PY
echo "ok: the DLL imports system DLLs only ($imports) and carries the package's version resource"

targets=$(cmake --build "$project/build" --target help)
grep -qE '(^|\.\.\. )cplugin_run(:|$)' <<<"$targets" ||
  fail "the package added no cplugin_run target"
(cd "$project/build" && timeout 300 ctest --output-on-failure -V >"$project/ctest.log" 2>&1) ||
  { cat "$project/ctest.log"; fail "the CHECK test of the C plugin built in MSVC mode"; }
grep -q "cplugin_plugincheck .* Passed" "$project/ctest.log" || { cat "$project/ctest.log"; fail "no plugincheck test ran"; }
grep -m1 'plugincheck .*: summary:' "$project/ctest.log" || true
for report in cplugin.sarif cplugin.junit.xml cplugin.html; do
  [ -s "$project/reports/$report" ] || fail "the CHECK test wrote no reports/$report"
done
echo "ok: the C plugin built in MSVC mode passes its CHECK test, with its reports"

# The _run target: through the session script where there is bash, and
# where there is none (Windows) the tester started directly.
grep -qF "plugin-launch.sh run" "$project"/build/CMakeFiles/cplugin_run.dir/build.make ||
  fail "with bash, cplugin_run does not run plugin-launch.sh"
# (A search for programs under an empty root finds no bash.)
cmake "$project/build" -UZEPHYRA_BASH -DCMAKE_FIND_ROOT_PATH="$work/empty-root" -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=ONLY \
  >/dev/null || fail "configuring again without bash"
grep -q '^ZEPHYRA_BASH:FILEPATH=ZEPHYRA_BASH-NOTFOUND$' "$project/build/CMakeCache.txt" || fail "the configure without bash found one"
run_rule=$(cat "$project"/build/CMakeFiles/cplugin_run.dir/build.make)
grep -qF "plugin-launch.sh" <<<"$run_rule" && { echo "$run_rule"; fail "without bash, cplugin_run still runs plugin-launch.sh"; }
grep -qE "wine-run.sh \"?$sdk/bin/plugintester.exe\"? cplugin.dll" <<<"$run_rule" ||
  { echo "$run_rule"; fail "without bash, cplugin_run does not start the tester with the plugin"; }
echo "ok: without bash, cplugin_run starts plugintester.exe cplugin.dll directly"
