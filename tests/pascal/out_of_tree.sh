#!/usr/bin/env bash
# A Pascal author's road outside this tree: the SDK installed into a
# temporary folder, the Pascal example copied out of it, configured with
# find_package(ZephyraPluginKit), built and checked by its ctest; then the
# same plugin with a cdecl DLLSendData, which the generated export list
# refuses to compile.
#   out_of_tree.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/../sdk/sdktest.sh"
sdk_installed "$1"
for file in share/zephyra/pascal/zephyravalues.pas share/zephyra/pascal/zephyraboundary.pas \
  share/zephyra/pascal/zephyraplatform.pas share/zephyra/pascal/zephyramemory.pas lib/cmake/ZephyraPluginKit/ZephyraPascal.cmake \
  lib/cmake/ZephyraPluginKit/ZephyraPascalContract.cmake share/zephyra/examples/pascalplugin/pascalplugin.lpr; do
  [ -f "$sdk/$file" ] || fail "the installed SDK lacks $file"
done

project=$work/pascalplugin
cp -r "$sdk/share/zephyra/examples/pascalplugin" "$project"
author_configure "$project" "$sdk" || { cat "$project/configure.log"; fail "configure"; }
author_build "$project" || { cat "$project/build.log"; fail "build"; }
grep -q "unit ZephyraContract" "$project/build/pascalplugin_pascal/zephyracontract.pas" ||
  fail "the contract unit was not generated from the installed headers"
[ "$(exports_of "$project/build/pascalplugin.dll" | wc -l)" -eq 9 ] || fail "the plugin does not export nine names"
timeout 180 ctest --test-dir "$project/build" --output-on-failure >"$project/ctest.log" 2>&1 ||
  { cat "$project/ctest.log"; fail "ctest failed or did not end within 180 s"; }
grep -q "pascalplugin_plugincheck .* Passed" "$project/ctest.log" || { cat "$project/ctest.log"; fail "no plugincheck test ran"; }
echo "ok: the Pascal example builds against the installed SDK and passes its check"

example_edited_fails_to_build pascalplugin pascalplugin.lpr 'Name: PKitNameBlock); stdcall;' 'Name: PKitNameBlock); cdecl;'
grep -q 'got "DLLSendData' "$work/cdecl/build.log" || { cat "$work/cdecl/build.log"; fail "the error does not name DLLSendData"; }
echo "ok: a cdecl DLLSendData fails to compile:"
grep -m 1 'got "DLLSendData' "$work/cdecl/build.log"
