#!/usr/bin/env bash
# The author's guide as installed, sample by sample: its excerpts stand in the
# example files as written; its CMake project, build and test commands build
# the output plugin and pass its check, and its Pascal project file the
# Pascal example; its command lines and .def files
# build the C plugin and the output plugin, which the checker passes (the C
# one through the guide's check command); its plain-form .def exports the
# same names once a linker binds them to the stdcall symbols; and the
# checker's messages in its table of mistakes are what the checker says on
# the fixtures that make those mistakes; its table of which kind exports
# which entry point is the header's.
#   guide_samples.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/sdktest.sh"
build=$1
sdk_work_folder
export SDK=$work/sdk
sdk_install "$build" "$SDK"
samples=$work/samples
python3 "$(dirname "$0")/guide_samples.py" "$SDK/share/doc/zephyra/guide.md" "$SDK/share/zephyra/examples" "$samples" \
  "$SDK/include/zephyra/entrypoints.h"

# The packages the guide tells an author to install are among the ones this
# kit's own machines get (and so are known to apt and tested here).
kit_packages=$(sed -n '/^packages=(/,/^)/p' "$(dirname "$0")/../../scripts/install-deps.sh" | tr ' ' '\n')
# The names on the lines that continue the apt-get install line.
for package in $(sed -n '/apt-get install/,$p' "$samples/author-packages.sh" | tail -n +2 | tr -d '\\'); do
  grep -qxF -- "$package" <<<"$kit_packages" || fail "the guide's package $package is not in scripts/install-deps.sh"
done
echo "ok: every package of the guide's list is one the kit installs"

# The CMake road, as the guide runs it (its own virtual display, so a Wine
# prefix of its own too: a copy of the prepared one the test slots copy, as
# a prefix made from nothing is out_of_tree.sh's case).
project=$work/cmake-project
mkdir "$project"
cp "$samples/CMakeLists.txt" "$SDK/share/zephyra/examples/outputplugin/"*.{cpp,h} "$project/"
test_slots_prepare_template
test_slots_copy_template "$(test_slots_template)" "$work/wine"

# guide_project_passes FOLDER WHAT: the guide's CMake commands run in FOLDER
# (in the copied prefix), and its one check passes.
guide_project_passes() {
  (
    export WINEPREFIX=$work/wine
    trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
    cd "$1" && timeout 300 bash "$samples/cmake-build.sh" >"$1/log" 2>&1
  ) || { cat "$1/log"; fail "the guide's $2: its commands"; }
  grep -q "100% tests passed, 0 tests failed out of 1" "$1/log" || { cat "$1/log"; fail "the guide's $2: no passed check"; }
}

guide_project_passes "$project" "CMake project"
echo "ok: the guide's CMake project builds the output plugin and passes its check"

# The Pascal road: the guide's project file with the Pascal example's
# sources (where its boundary excerpt stands), built and checked by the
# same commands.
pascal=$work/pascal-project
mkdir "$pascal"
cp "$samples/pascal-CMakeLists.txt" "$pascal/CMakeLists.txt"
cp "$SDK/share/zephyra/examples/pascalplugin/"*.{lpr,pas} "$pascal/"
guide_project_passes "$pascal" "Pascal project"
echo "ok: the guide's Pascal project builds the Pascal example and passes its check"

# The command line, the .def and the check command.
cmdline=$work/cmdline
mkdir "$cmdline"
cp "$SDK/share/zephyra/examples/cplugin/cplugin.c" "$samples"/cplugin*.def "$cmdline/"
(cd "$cmdline" && bash "$samples/build.sh") || fail "the guide's command line"
(cd "$cmdline" && bash "$samples/check.sh" >check.log 2>&1) || { cat "$cmdline/check.log"; fail "the guide's check command"; }
echo "ok: the guide's command line builds the C plugin, and its check command passes it"

# The C++ command line and its .def, on the output plugin's sources.
cppline=$work/cppline
mkdir "$cppline"
cp "$SDK/share/zephyra/examples/outputplugin/"*.{cpp,h} "$samples/outputplugin.def" "$cppline/"
(cd "$cppline" && bash "$samples/build-cpp.sh") || fail "the guide's C++ command line"
(cd "$cppline" && "$SDK/share/zephyra/toolchain/wine-run.sh" "$SDK/bin/plugincheck.exe" outputplugin.dll >check.log 2>&1) ||
  { cat "$cppline/check.log"; fail "plugincheck on the output plugin built by the guide's C++ command line"; }
echo "ok: the guide's C++ command line builds the output plugin, and plugincheck passes it"

# The plain form, linked as MSVC's linker links it: each plain name bound to
# the stdcall symbol behind it (which GNU ld does without --disable-stdcall-fixup).
sed -e 's/cplugin\.def/cplugin-msvc.def/' -e 's/-o cplugin\.dll/-o cplugin-msvc.dll/' -e 's/ -Wl,--disable-stdcall-fixup//' \
  "$samples/build.sh" >"$work/build-msvc-def.sh"
(cd "$cmdline" && bash "$work/build-msvc-def.sh" 2>/dev/null) || fail "linking with the plain-form .def"
expected=$(sed -n 's/^  \([A-Za-z]*\) = .*/\1/p' "$samples/cplugin.def" | sort)
for dll in cplugin-msvc.dll cplugin.dll; do
  diff <(echo "$expected") <(exports_of "$cmdline/$dll") || fail "$dll exports other names than the .def lists"
done
echo "ok: both .def forms export the nine plain names"

# The table of mistakes: each message as the checker prints it.
fixtures=(broken_cdecl broken_decorated broken_keepstext)
i=0
while IFS= read -r message; do
  fixture=${fixtures[$i]}
  i=$((i + 1))
  output=$(cd "$build/bin" && "$SDK/share/zephyra/toolchain/wine-run.sh" "$SDK/bin/plugincheck.exe" "$fixture.dll" | tr -d '\r' || true)
  grep -qF -- "$message" <<<"$output" || { echo "$output"; fail "plugincheck on $fixture.dll does not say: $message"; }
  echo "ok: plugincheck on $fixture.dll says: $message"
done <"$samples/mistakes.txt"
[ "$i" -eq ${#fixtures[@]} ] || fail "the guide's table has $i mistakes, not ${#fixtures[@]}"
