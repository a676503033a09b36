#!/usr/bin/env bash
# Shared by the SDK tests: a temporary work folder, the SDK installed from a
# build folder into it, and an author's configure and build of a project
# against that SDK.
set -euo pipefail

fail() {
  echo "FAIL: $*"
  exit 1
}

# sdk_work_folder: a new temporary folder in $work, removed on exit.
sdk_work_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/zephyra-sdk-test.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}

# sdk_install BUILD DIR: cmake --install, as the README says.
sdk_install() {
  cmake --install "$1" --prefix "$2" >/dev/null || fail "cmake --install $1 --prefix $2"
}

# sdk_installed BUILD: a new work folder ($work) with the SDK of BUILD
# installed in it ($sdk).
sdk_installed() {
  sdk_work_folder
  sdk=$work/sdk
  sdk_install "$1" "$sdk"
}

# sdk_zip BUILD VERSION: the SDK ZIP of BUILD as the README makes it (cpack
# -G ZIP), in BUILD/sdk-zip: its name in $zip_name, its path in $zip. Under
# ctest the entry sdk_zip makes it anew once a run, before the tests that
# use it (sdk_zip.sh); a test run by hand makes it when it is missing.
sdk_zip() {
  zip_name=zephyra-plugin-kit-$2-win32
  zip=$(cd "$1" && pwd)/sdk-zip/$zip_name.zip
  [ -f "$zip" ] && return 0
  (cd "$1" && cpack -G ZIP -B sdk-zip >sdk-zip.log 2>&1) || { cat "$1/sdk-zip.log"; fail "cpack -G ZIP"; }
  [ -f "$zip" ] || { ls "$1/sdk-zip"; fail "no $zip_name.zip"; }
}

# author_configure PROJECT SDK [CMAKE ARGS...]: configure PROJECT into
# PROJECT/build with the SDK's toolchain file, as the guide says; the output
# goes to PROJECT/configure.log.
author_configure() {
  local project=$1 sdk=$2
  shift 2
  cmake -S "$project" -B "$project/build" -DCMAKE_TOOLCHAIN_FILE="$sdk/share/zephyra/toolchain/mingw-i686.cmake" \
    -DCMAKE_PREFIX_PATH="$sdk" "$@" >"$project/configure.log" 2>&1
}

# exports_of DLL: the names its export table lists, sorted, one a line.
# (awk reads to the end: leaving early would end objdump with SIGPIPE.)
exports_of() {
  i686-w64-mingw32-objdump -p "$1" |
    awk '/\[Ordinal\/Name Pointer\] Table/ && !done { on = 1; next } on && /^$/ { on = 0; done = 1 } on { print $NF }' | sort
}

# author_build PROJECT: build it; the output goes to PROJECT/build.log.
author_build() {
  cmake --build "$1/build" >"$1/build.log" 2>&1
}

# author_example EXAMPLE [CMAKE ARGS...]: the SDK's example EXAMPLE copied to
# $project ($work/EXAMPLE), configured and built as an author does; a
# failure shows its log.
author_example() {
  local example=$1
  shift
  project=$work/$example
  cp -r "$sdk/share/zephyra/examples/$example" "$project"
  author_configure "$project" "$sdk" "$@" || { cat "$project/configure.log"; fail "$example: configure"; }
  author_build "$project" || { cat "$project/build.log"; fail "$example: build"; }
}

# example_edited_fails_to_build EXAMPLE FILE FROM TO: the SDK's example
# EXAMPLE copied to $work/cdecl with FROM made TO in FILE (sed, no escapes);
# configured, its build must fail (the output in $work/cdecl/build.log).
example_edited_fails_to_build() {
  local edited=$work/cdecl
  cp -r "$sdk/share/zephyra/examples/$1" "$edited"
  sed -i "s/$3/$4/" "$edited/$2"
  grep -qF "$4" "$edited/$2" || fail "the edit of $2 did not apply"
  author_configure "$edited" "$sdk" || { cat "$edited/configure.log"; fail "$1 edited: configure"; }
  if author_build "$edited"; then fail "$1 with $2 edited built"; fi
}

# break_in_send_message: the gdb batch script $work/break.gdb that stops in
# the minimal plugin's DLLSendMessage, shows the backtrace and ends it, and
# in $line the line of minimalplugin.cpp that defines it ($project's).
break_in_send_message() {
  line=$(grep -n 'void KIT_CALL DLLSendMessage(' "$project/minimalplugin.cpp" | cut -d: -f1)
  [ -n "$line" ] || fail "no DLLSendMessage in minimalplugin.cpp"
  printf '%s\n' 'break DLLSendMessage@36' continue backtrace kill >"$work/break.gdb"
}

# In a test slot when ctest gave the test one: its display, and its prefix
# for whatever runs without a prefix of its own.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/test-slots.sh"
wine_slot_env
