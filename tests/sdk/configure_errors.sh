#!/usr/bin/env bash
# What an author's configure says when the project is set up wrong: each case
# a small project against the installed SDK that must stop at configure with
# a message naming the cure.
#   configure_errors.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/sdktest.sh"
sdk_installed "$1"
toolchain=$sdk/share/zephyra/toolchain/mingw-i686.cmake
valid_names="DLLCreate, DLLActivate, DLLStart, DLLDestroy, DLLDeactivate, DLLIdentify, DLLGetVersion, DLLGetName, \
DLLConfigure, DLLShow, DLLAbout, DLLSendData, DLLIsSending, DLLSendMessage"

# configure NAME TOOLCHAIN_FILE REQUEST PLUGIN_CALL: a project with
# find_package(REQUEST) and PLUGIN_CALL, configured; its output in $project/log.
configure() {
  local name=$1 toolchain_file=$2 request=$3 call=$4
  project=$work/$name
  mkdir -p "$project"
  : >"$project/plugin.cpp"
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project($name LANGUAGES CXX)
find_package($request REQUIRED)
add_library(plugin SHARED plugin.cpp)
$call
CMAKE
  local toolchain_arg=()
  [ -n "$toolchain_file" ] && toolchain_arg=(-DCMAKE_TOOLCHAIN_FILE="$toolchain_file")
  cmake -S "$project" -B "$project/build" "${toolchain_arg[@]}" -DCMAKE_PREFIX_PATH="$sdk" >"$project/log" 2>&1
}

# expect_stop NAME TOOLCHAIN_FILE REQUEST PLUGIN_CALL EXPECTED: its configure
# must fail and print EXPECTED (whitespace folded, as CMake wraps its messages).
expect_stop() {
  local name=$1 expected=$5
  if configure "$1" "$2" "$3" "$4"; then
    fail "$name: configure went through"
  fi
  if ! tr -s ' \n' '  ' <"$project/log" | grep -qF -- "$expected"; then
    cat "$project/log"
    fail "$name: the message lacks \"$expected\""
  fi
  echo "ok: $name stops: $expected"
}

# Each example project as it stands, the toolchain file forgotten: the kit's
# message comes first, not CMake's about a resource compiler it cannot find.
for example in minimalplugin cplugin outputplugin; do
  cp -r "$sdk/share/zephyra/examples/$example" "$work/forgotten-$example"
  if cmake -S "$work/forgotten-$example" -B "$work/forgotten-$example/build" -DCMAKE_PREFIX_PATH="$sdk" \
    >"$work/forgotten-$example/log" 2>&1; then
    fail "$example without the toolchain file: configure went through"
  fi
  if ! tr -s ' \n' '  ' <"$work/forgotten-$example/log" | grep -qF -- "configure it with -DCMAKE_TOOLCHAIN_FILE=$toolchain"; then
    cat "$work/forgotten-$example/log"
    fail "$example without the toolchain file: the kit's message does not come first"
  fi
  echo "ok: $example without the toolchain file stops with the kit's message"
done

# A 64-bit Windows target: clang's, as no 64-bit MinGW-w64 compiler is installed.
cat >"$work/windows64.cmake" <<'CMAKE'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET x86_64-w64-windows-gnu)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
CMAKE

expect_stop host_toolchain "" "ZephyraPluginKit 1.0" "" "configure it with -DCMAKE_TOOLCHAIN_FILE=$toolchain"
expect_stop windows_64bit "$work/windows64.cmake" "ZephyraPluginKit 1.0" "" \
  "builds for Windows, 8-byte pointers: configure it with -DCMAKE_TOOLCHAIN_FILE=$toolchain"
expect_stop newer_version "$toolchain" "ZephyraPluginKit 2.0" "" "compatible with requested version \"2.0\""
expect_stop unknown_kind "$toolchain" "ZephyraPluginKit 1.0" "zephyra_plugin(plugin KIND Inptu)" \
  "KIND \"Inptu\" is not a plugin kind; valid kinds: Input (program plugin), Output (output plugin)"
expect_stop unknown_export "$toolchain" "ZephyraPluginKit 1.0" "zephyra_plugin(plugin KIND Input EXPORTS DLLCreate DLLSendDate)" \
  "\"DLLSendDate\" is no entry point of the contract; valid export names: $valid_names"

# An EXPORTS list that does not fit its KIND stops with the kind and the
# names; a list that fits, with a row's alternative names, configures.
program_list="DLLCreate DLLStart DLLDestroy DLLIdentify DLLGetVersion DLLGetName DLLShow DLLSendData DLLSendMessage"
output_list="DLLCreate DLLStart DLLDestroy DLLIdentify DLLGetVersion DLLGetName DLLConfigure DLLAbout DLLSendData DLLSendMessage"
expect_stop program_with_output_list "$toolchain" "ZephyraPluginKit 1.0" "zephyra_plugin(plugin KIND Input EXPORTS $output_list)" \
  "zephyra_plugin(plugin KIND Input): the EXPORTS list does not fit the kind Input (a program plugin): it lists DLLConfigure, DLLAbout, which a program plugin never exports; it lacks DLLShow, which a program plugin must export. Leave EXPORTS out for the kind's own set, or give KIND Output if this is an output plugin"
expect_stop output_with_program_list "$toolchain" "ZephyraPluginKit 1.0" "zephyra_plugin(plugin KIND Output EXPORTS $program_list)" \
  "zephyra_plugin(plugin KIND Output): the EXPORTS list does not fit the kind Output (an output plugin): it lists DLLShow, which an output plugin never exports; it lacks DLLConfigure, DLLAbout, which an output plugin must export."
expect_stop program_without_sendmessage "$toolchain" "ZephyraPluginKit 1.0" \
  "zephyra_plugin(plugin KIND Input EXPORTS ${program_list% DLLSendMessage})" \
  "the kind Input (a program plugin): it lacks DLLSendMessage, which a program plugin must export. Leave"
alternatives="DLLActivate DLLStart DLLDeactivate DLLIdentify DLLGetVersion DLLGetName DLLShow DLLSendData DLLIsSending DLLSendMessage"
configure program_with_alternatives "$toolchain" "ZephyraPluginKit 1.0" "zephyra_plugin(plugin KIND Input EXPORTS $alternatives)" ||
  { cat "$project/log"; fail "a program plugin's list with DLLActivate, DLLDeactivate and DLLIsSending does not configure"; }
grep -q 'DLLActivate = DLLActivate@20' "$project/build/plugin_plugin.def" || fail "the alternatives' .def lacks DLLActivate"
echo "ok: a program plugin's list with the alternative names and DLLIsSending configures"

# A .def of the plugin's own (DEF) is held to its KIND as an EXPORTS list is,
# and stands for EXPORTS, so the two together stop.
own_def='file(WRITE ${CMAKE_CURRENT_SOURCE_DIR}/own.def "LIBRARY plugin\n; the entry points\nEXPORTS\n  DLLCreate = DLLCreate@20 @1\n  DLLAbout = DLLAbout@0 @2\n")'
expect_stop def_not_fitting_kind "$toolchain" "ZephyraPluginKit 1.0" "$own_def
zephyra_plugin(plugin KIND Input DEF own.def)" \
  "the kind Input (a program plugin): it lists DLLAbout, which a program plugin never exports; it lacks DLLDestroy, DLLIdentify,"
expect_stop def_and_exports "$toolchain" "ZephyraPluginKit 1.0" "$own_def
zephyra_plugin(plugin KIND Output DEF own.def EXPORTS DLLCreate)" "give DEF or EXPORTS, not both"
expect_stop resource_and_version "$toolchain" "ZephyraPluginKit 1.0" \
  "zephyra_plugin(plugin KIND Input RESOURCE plugin.cpp VERSION 1.2.3.4)" "give RESOURCE or VERSION, not both"
