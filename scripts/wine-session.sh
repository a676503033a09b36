#!/usr/bin/env bash
# Sourced by the scripts that run Windows programs: a project-local Wine
# prefix, a virtual display when none is given, and a warm wineserver on that
# display (ctest waits for the output pipe to close, and Wine's helper
# processes inherit it, so the server must be running before ctest starts).
# One prefix per X display: runs on different displays get different
# wineservers, so one run's `wineserver -k` never ends another's programs.
display_tag=${DISPLAY:-none}
display_tag=${display_tag//[^0-9A-Za-z]/_}
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zephyra-wine-$display_tag}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH="${WINEARCH:-win32}"

# The fonts the windows ask for: Wine's "MS Sans Serif" bitmap font (Western
# code page) and Marlett for the caption buttons. This Wine does not load them
# from its own folder, so they go into the prefix.
wine_install_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" f
  [ -d "$fonts" ] || return 0
  for f in sserife.fon marlett.ttf; do
    [ -f "$fonts/$f" ] || cp "/usr/share/wine/fonts/$f" "$fonts/$f" 2>/dev/null || true
  done
}

wine_session_start() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineserver -p >/dev/null 2>&1 || true  # already running on this prefix
  wine wineboot >/dev/null 2>&1 </dev/null || true
  # Unmanaged windows: without a window manager every message box would
  # otherwise take about two seconds to appear.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null || true
  wine_install_fonts
}

wine_session_stop() {
  wineserver -k >/dev/null 2>&1 || true
}
