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

# expect_stop NAME TOOLCHAIN_FILE REQUEST PLUGIN_CALL EXPECTED: a project with
# find_package(REQUEST) and PLUGIN_CALL; its configure must fail and print
# EXPECTED (whitespace folded, as CMake wraps its messages).
expect_stop() {
  local name=$1 toolchain_file=$2 request=$3 call=$4 expected=$5
  local project=$work/$name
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
  if cmake -S "$project" -B "$project/build" "${toolchain_arg[@]}" -DCMAKE_PREFIX_PATH="$sdk" >"$project/log" 2>&1; then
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
