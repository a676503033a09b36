#!/usr/bin/env bash
# Runs a Windows executable under Wine (ctest's cross-compiling emulator):
# the kit's own prefix, one per X display, without Mono/Gecko prompts and
# without Wine's debug chatter.
#
# ctest waits until every process that holds its output pipe has ended, and
# the Wine server and its helper processes outlive the program they start.
# So when no server runs for the prefix yet, one is started here with its
# output going nowhere, and the prefix is booted under it the same way; the
# program then joins that server and nothing holds the pipe once it ends.
# The server ends by itself 30 seconds after its last program.
display_tag=${DISPLAY:-none}
display_tag=${display_tag//[^0-9A-Za-z]/_}
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zephyra-wine-$display_tag}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH="${WINEARCH:-win32}"

mkdir -p "$WINEPREFIX"
if wineserver -p30 </dev/null >/dev/null 2>&1; then
  wine wineboot </dev/null >/dev/null 2>&1
  # Unmanaged windows: without a window manager every message box would
  # otherwise take about two seconds to appear.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
fi
exec wine "$@"
