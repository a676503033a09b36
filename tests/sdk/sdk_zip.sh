#!/usr/bin/env bash
# The SDK ZIP the SDK tests unpack, made anew once a ctest run (cpack brings
# the whole build up to date first, which costs seconds of each test that
# would make its own).
#   sdk_zip.sh BUILD_DIR VERSION
source "$(dirname "$0")/sdktest.sh"
rm -rf "$1/sdk-zip"
sdk_zip "$1" "$2"
echo "ok: $zip"
