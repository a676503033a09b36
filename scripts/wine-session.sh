#!/usr/bin/env bash
# Sourced by the scripts that run Windows programs: a project-local Wine
# prefix, a virtual display when none is given, and a warm wineserver on that
# display (ctest waits for the output pipe to close, and Wine's helper
# processes inherit it, so the server must be running before ctest starts).
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zephyra-wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH="${WINEARCH:-win32}"

wine_session_start() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineserver -p >/dev/null 2>&1
  wine wineboot >/dev/null 2>&1 </dev/null || true
  # Unmanaged windows: without a window manager every message box would
  # otherwise take about two seconds to appear.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null || true
}

wine_session_stop() {
  wineserver -k >/dev/null 2>&1 || true
}
