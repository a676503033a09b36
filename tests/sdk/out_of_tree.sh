#!/usr/bin/env bash
# An author's road with the kit, outside this tree: the SDK installed into a
# temporary folder, each example project copied into another one, configured
# there with find_package(ZephyraPluginKit) against the SDK, built, and its
# ctest run (plugincheck on the DLL); demoplugin so built judged as the
# tree's; a plugin with a cdecl DLLSendData fails
# to build; the ZIP holds the installed tree; and the time from unpacking
# the ZIP to a checked plugin.
#   out_of_tree.sh BUILD_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/sdktest.sh"
build=$1 version=$2
sdk_installed "$build"

# The layout an author is told about.
for file in include/zephyra/plugininterface.h include/zephyra/entrypoints.h include/zephyra/messagesystem.h \
  include/zephyra/messagevalue.h include/zephyra/values.hpp include/zephyra/boundary.hpp \
  lib/libzephyra_cvalues.a lib/libzephyra_runtime.a \
  lib/cmake/ZephyraPluginKit/ZephyraPluginKitConfig.cmake lib/cmake/ZephyraPluginKit/ZephyraPluginKitConfigVersion.cmake \
  share/zephyra/toolchain/mingw-i686.cmake share/zephyra/toolchain/wine-run.sh share/zephyra/scripts/wine-prefix.sh \
  include/forms/forms.h include/callguard/guardedcall.h lib/libzephyra_forms.a lib/libzephyra_callguard.a \
  bin/plugintester.exe bin/plugincheck.exe bin/demoplugin.dll \
  share/zephyra/examples/demoplugin/CMakeLists.txt share/zephyra/examples/minimalplugin/CMakeLists.txt share/zephyra/examples/faderplugin/CMakeLists.txt \
  share/zephyra/examples/cplugin/CMakeLists.txt \
  share/zephyra/examples/outputplugin/CMakeLists.txt share/doc/zephyra/guide.md share/doc/zephyra/checks.md; do
  [ -f "$sdk/$file" ] || fail "the installed SDK lacks $file"
done
[ -x "$sdk/share/zephyra/toolchain/wine-run.sh" ] || fail "the installed wine-run.sh is not executable"
echo "ok: the SDK is installed with its layout"

# build_and_check PROJECT SDK: configure, build, ctest; ctest must pass the
# plugin's check, and end soon after it (no Wine process may keep ctest's
# output open).
build_and_check() {
  author_configure "$1" "$2" || { cat "$1/configure.log"; fail "$(basename "$1"): configure"; }
  author_build "$1" || { cat "$1/build.log"; fail "$(basename "$1"): build"; }
  timeout 180 ctest --test-dir "$1/build" --output-on-failure >"$1/ctest.log" 2>&1 ||
    { cat "$1/ctest.log"; fail "$(basename "$1"): ctest failed or did not end within 180 s"; }
  grep -q "100% tests passed, 0 tests failed out of 1" "$1/ctest.log" || { cat "$1/ctest.log"; fail "$(basename "$1"): one check expected"; }
  grep -q "_plugincheck .* Passed" "$1/ctest.log" || fail "$(basename "$1"): no plugincheck test ran"
}

for example in minimalplugin faderplugin cplugin outputplugin; do
  cp -r "$sdk/share/zephyra/examples/$example" "$work/$example"
  build_and_check "$work/$example" "$sdk"
  echo "ok: $example builds against the installed SDK and passes its check"
done

# The sample, built from the installed SDK alone: the same export table
# (names and ordinals) and imports as the tree's demoplugin.dll in bin/, and
# the same verdict on every check.
cp -r "$sdk/share/zephyra/examples/demoplugin" "$work/demoplugin"
build_and_check "$work/demoplugin" "$sdk"
export_table() {
  i686-w64-mingw32-objdump -p "$1" |
    awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1 } on && /^$/ { on = 0 } on || /DLL Name:/ { print }'
}
diff <(export_table "$sdk/bin/demoplugin.dll") <(export_table "$work/demoplugin/build/demoplugin.dll") ||
  fail "demoplugin built from the SDK has another export table or other imports than the tree's"
[ "$(export_table "$work/demoplugin/build/demoplugin.dll" | grep -cE '^\s+\[ *[0-9]+\] DLL')" -eq 9 ] ||
  fail "demoplugin built from the SDK does not export nine names"
verdicts() {
  (cd "$(dirname "$1")" && "$sdk/share/zephyra/toolchain/wine-run.sh" "$sdk/bin/plugincheck.exe" --format json "$(basename "$1")") |
    /usr/bin/python3 -c 'import json, sys
for check in json.load(sys.stdin)["checks"]:
    print(check["name"], check["status"], check["reason"])'
}
verdicts "$sdk/bin/demoplugin.dll" >"$work/demoplugin/tree.verdicts"
verdicts "$work/demoplugin/build/demoplugin.dll" >"$work/demoplugin/sdk.verdicts"
[ -s "$work/demoplugin/tree.verdicts" ] || fail "no verdicts on the tree's demoplugin.dll"
diff "$work/demoplugin/tree.verdicts" "$work/demoplugin/sdk.verdicts" ||
  fail "the checker judges demoplugin built from the SDK otherwise than the tree's"
grep -v ' pass ' "$work/demoplugin/sdk.verdicts" && fail "demoplugin built from the SDK does not pass every check"
echo "ok: demoplugin builds from the installed SDK alone into the tree's export table, and the checker's" \
  "$(wc -l <"$work/demoplugin/sdk.verdicts") verdicts on it are the tree's, every one a pass"

# The minimal plugin copied into one that uses the C++ runtime (an exception
# under AtBoundary): its own DllMain must still give the runtime's per-load
# state back, or the check's load/unload cycles fail.
cp -r "$sdk/share/zephyra/examples/minimalplugin" "$work/minimalcpp"
sed -i -e 's|#include <zephyra/plugininterface.h>|&\n#include <zephyra/boundary.hpp>\n#include <stdexcept>|' \
  -e 's|void KIT_CALL DLLStart(void) {}|void KIT_CALL DLLStart(void) {\
    zephyra::AtBoundary([] { if (window == nullptr) throw std::runtime_error("kein Fenster"); });\
}|' "$work/minimalcpp/minimalplugin.cpp"
grep -q 'throw std::runtime_error' "$work/minimalcpp/minimalplugin.cpp" || fail "the C++ runtime edit did not apply"
build_and_check "$work/minimalcpp" "$sdk"
echo "ok: minimalplugin with the C++ runtime in use passes its check, the unload cycles included"

# The output plugin with the kind's default exports: the DLLIsSending it
# defines is exported all the same; the minimal plugin, which has none,
# exports the kind's nine names and no more.
cp -r "$sdk/share/zephyra/examples/outputplugin" "$work/defaults"
sed -i '/^  EXPORTS /,/DLLSendMessage$/d' "$work/defaults/CMakeLists.txt"
grep -q EXPORTS "$work/defaults/CMakeLists.txt" && fail "the EXPORTS edit did not apply"
build_and_check "$work/defaults" "$sdk"
exports_of "$work/defaults/build/outputplugin.dll" | grep -x DLLIsSending >/dev/null || fail "the default exports leave out DLLIsSending"
[ "$(exports_of "$work/defaults/build/outputplugin.dll" | wc -l)" -eq 11 ] || fail "the output plugin does not export its 11 entry points"
[ "$(exports_of "$work/minimalplugin/build/minimalplugin.dll" | wc -l)" -eq 9 ] || fail "the minimal plugin does not export exactly nine names"
echo "ok: the default exports add the DLLIsSending a plugin defines, and nothing it does not"

# The same plugin with DLLSendData made cdecl: the contract's prototype
# refuses it, so the author learns it from the build, not from a host.
example_edited_fails_to_build minimalplugin minimalplugin.cpp 'void KIT_CALL DLLSendData(' 'void __cdecl DLLSendData('
grep -q 'DLLSendData' "$work/cdecl/build.log" || { cat "$work/cdecl/build.log"; fail "the build error does not name DLLSendData"; }
echo "ok: a cdecl DLLSendData fails to build:"
grep -m 2 'DLLSendData' "$work/cdecl/build.log"

# The ZIP, made as the README says, holds exactly the installed tree.
sdk_zip "$build" "$version"
mkdir "$work/unpacked"
start=$(date +%s.%N)
(cd "$work/unpacked" && cmake -E tar xf "$zip")
unpacked=$work/unpacked/$zip_name
# (cpack brings the build up to date first, so in a stale build folder the
# binaries may be newer than the ones installed above: names, not contents.)
diff <(cd "$sdk" && find . -type f | sort) <(cd "$unpacked" && find . -type f | sort) ||
  fail "the ZIP's tree differs from the installed one"
# As a first-time author runs it: a Wine prefix of its own, no server yet,
# so the installed wrapper starts and prepares one; ctest must not wait on
# Wine's processes once the check has ended.
export WINEPREFIX=$work/wine
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cp -r "$unpacked/share/zephyra/examples/outputplugin" "$work/fromzip"
build_and_check "$work/fromzip" "$unpacked"
end=$(date +%s.%N)
echo "ok: $zip_name.zip holds the installed tree ($(cd "$unpacked" && find . -type f | wc -l) files)"
awk -v s="$start" -v e="$end" 'BEGIN { printf "from unpacking the SDK to a checked plugin: %.1f s\n", e - s }'
