#!/usr/bin/env bash
# Sourced by everything that runs Windows programs (the scripts here and
# cmake/wine-run.sh, through which ctest starts each test): the one default
# Wine prefix, its preparation, a warm wineserver on the display, and the
# re-execution of a script on a virtual display. Sourcing sets nothing; the
# functions do.
#
# One prefix per X display: runs on different displays get different
# wineservers, so one run's `wineserver -k` never ends another's programs.

# A test that ctest runs in a slot (cmake/KitTests.cmake: the resource
# "display", the pool in KIT_TEST_POOL) takes that slot's display and prefix,
# brought up on first use (scripts/test-slots.sh); what the test starts in
# turn keeps them. Anything else keeps its own.
wine_slot_env() {
  local pool=${KIT_TEST_POOL:-} given=${CTEST_RESOURCE_GROUP_0_DISPLAY:-} id
  [ -n "$pool" ] && [ -n "${CTEST_RESOURCE_GROUP_COUNT:-}" ] && [ -n "$given" ] || return 0
  unset KIT_TEST_POOL
  id=${given#id:}
  id=${id%%,*}
  source "$(dirname "${BASH_SOURCE[0]}")/test-slots.sh"
  test_slot_enter "$pool" "$id" || { echo "wine-session: test slot $id of $pool did not come up" >&2; exit 1; }
}

# Exports the prefix and Wine's settings for the current display; a prefix
# or setting given by the caller is kept.
wine_session_env() {
  wine_slot_env
  local display_tag=${DISPLAY:-none}
  display_tag=${display_tag//[^0-9A-Za-z]/_}
  export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zephyra-wine-$display_tag}"
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  export WINEARCH="${WINEARCH:-win32}"
}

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

# Creates the prefix when needed and gives it what every run relies on: the
# fonts, and unmanaged windows (without a window manager every message box
# would otherwise take about two seconds to appear). Once per prefix; the
# display and the server must exist already.
wine_prefix_prepare() {
  local ready="$WINEPREFIX/.zephyra-ready"
  [ -f "$ready" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$ready" ] && exit 0
    wine wineboot >/dev/null 2>&1 </dev/null || true
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null || true
    wine_install_fonts
    touch "$ready"
  ) 9>"$WINEPREFIX.lock"
}

# A wineserver for the prefix unless one runs already, started detached from
# the caller's output, and the prefix booted under it the same way: ctest
# waits until every process that holds its output pipe has ended, and the
# server and Wine's helper processes outlive the program they were started
# for. This server ends by itself 30 seconds after its last program.
wine_server_detached() {
  mkdir -p "$WINEPREFIX"
  if wineserver -p30 </dev/null >/dev/null 2>&1; then
    wine wineboot </dev/null >/dev/null 2>&1 || true
  fi
}

# A warm wineserver on this display (ctest waits for the output pipe to
# close, and Wine's helper processes inherit it, so the server must be
# running before ctest starts) and a prepared prefix.
wine_session_start() {
  wine_session_env
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineserver -p >/dev/null 2>&1 || true  # already running on this prefix
  wine wineboot >/dev/null 2>&1 </dev/null || true
  wine_prefix_prepare
}

wine_session_stop() {
  wineserver -k >/dev/null 2>&1 || true
}

# Runs `bash SCRIPT ARG...` on a new virtual display, in place of the caller
# (exec); inside that display (KIT_IN_DISPLAY set) it returns at once, so a
# script may call it on itself first thing: wine_in_virtual_display "$0" "$@".
wine_in_virtual_display() {
  [ -n "${KIT_IN_DISPLAY:-}" ] && return 0
  export KIT_IN_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$@"
}
