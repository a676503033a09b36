#!/usr/bin/env bash
# Sourced by everything that runs Windows programs (the kit's scripts, and
# the toolchain's wine-run.sh, through which ctest starts each test): the one
# default Wine prefix, its preparation, a warm wineserver on the display, and
# the re-execution of a script on a virtual display. Sourcing sets nothing;
# the functions do.
#
# One prefix per X display: runs on different displays get different
# wineservers, so one run's `wineserver -k` never ends another's programs.

# A test that the kit's ctest runs in a slot (its cmake/KitTests.cmake: the
# resource "display", the pool in KIT_TEST_POOL, the script that manages the
# slots in KIT_TEST_SLOTS_SCRIPT) takes that slot's display and prefix,
# brought up on first use; what the test starts in turn keeps them. Anything
# else keeps its own.
wine_slot_env() {
  local pool=${KIT_TEST_POOL:-} slots=${KIT_TEST_SLOTS_SCRIPT:-} given=${CTEST_RESOURCE_GROUP_0_DISPLAY:-} id
  [ -n "$pool" ] && [ -n "$slots" ] && [ -n "${CTEST_RESOURCE_GROUP_COUNT:-}" ] && [ -n "$given" ] || return 0
  unset KIT_TEST_POOL KIT_TEST_SLOTS_SCRIPT
  id=${given#id:}
  id=${id%%,*}
  source "$slots"
  test_slot_enter "$pool" "$id" || { echo "wine-prefix: test slot $id of $pool did not come up" >&2; exit 1; }
}

# Where the kit keeps prefixes of its own: this with "-" and the display
# (one per display), and with "-template" (the tests' template).
wine_kit_prefixes() {
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/zephyra-wine"
}

# Exports the prefix and Wine's settings for the current display; a prefix
# or setting given by the caller is kept.
wine_prefix_env() {
  wine_slot_env
  local display_tag=${DISPLAY:-none}
  display_tag=${display_tag//[^0-9A-Za-z]/_}
  export WINEPREFIX="${WINEPREFIX:-$(wine_kit_prefixes)-$display_tag}"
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

# Every Wine program looks its time zone up as it starts, reading all of
# the zones in the registry to find the machine's: for a window-less
# program that costs about as many wineserver requests as the rest of its
# start. The kit's own prefixes keep only the zone Wine matched for this
# machine, so each start finds it at once and every program still gets that
# zone; should the machine's zone change later, programs still get its
# offset and times, only without the zone's name. A prefix the caller gave
# is left as it is.
wine_keep_own_time_zone() {
  local zones='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Time Zones' own
  local others="$WINEPREFIX/drive_c/zephyra-other-zones.reg"
  own=$(wine reg query 'HKLM\System\CurrentControlSet\Control\TimeZoneInformation' /v TimeZoneKeyName \
    </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/^ *TimeZoneKeyName *REG_SZ *//p')
  if [ -n "$own" ]; then
    {
      printf 'REGEDIT4\r\n\r\n'
      wine reg query "$zones" </dev/null 2>/dev/null | tr -d '\r' | grep -F "$zones\\" | grep -vxF "$zones\\$own" |
        sed 's/.*/[-&]\r/'
    } >"$others"
    wine regedit /S 'C:\zephyra-other-zones.reg' </dev/null >/dev/null 2>&1 || true
    rm -f "$others"
  fi
  touch "$WINEPREFIX/.zephyra-own-zone"
}

# Whether the prefix is one the kit keeps for itself, as against one the
# caller gave.
wine_prefix_is_kits() {
  [[ "$WINEPREFIX" == "$(wine_kit_prefixes)-"* ]]
}

# Done when the prefix has every step below: a prefix of the kit's own
# without the time zone step is not done yet (wine_prefix_prepare then
# takes that step).
wine_prefix_prepared() {
  [ -f "$WINEPREFIX/.zephyra-ready" ] && { ! wine_prefix_is_kits || [ -f "$WINEPREFIX/.zephyra-own-zone" ]; }
}

# Creates the prefix when needed and gives it what every run relies on: the
# fonts, unmanaged windows (without a window manager, managed ones make
# every message box appear only after a delay) and, in the kit's own
# prefixes, only the machine's time zone. Once per prefix; the display and
# the server must exist already.
wine_prefix_prepare() {
  wine_prefix_prepared && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    wine_prefix_prepared && exit 0
    wine wineboot >/dev/null 2>&1 </dev/null || true
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null || true
    wine_install_fonts
    ! wine_prefix_is_kits || wine_keep_own_time_zone
    touch "$WINEPREFIX/.zephyra-ready"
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
wine_server_start() {
  wine_prefix_env
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineserver -p >/dev/null 2>&1 || true  # already running on this prefix
  wine wineboot >/dev/null 2>&1 </dev/null || true
  wine_prefix_prepare
}

wine_server_stop() {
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

# On a machine without a display (a server, a container, a remote shell):
# a virtual display that stays after the caller's program is up, and a VNC
# server on it, bound to localhost, so the windows can be seen and used.
# Prints what it does and the address to connect to; everything it started
# ends with the caller (an EXIT, INT or TERM trap). With a display it does
# nothing.
wine_visible_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "No display (DISPLAY is not set): starting a virtual one, :$n (Xvfb)."
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  wine_visible_xvfb=$!
  for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  export DISPLAY=":$n"
  wine_visible_vnc=
  if command -v x11vnc >/dev/null; then
    local port=$((5900 + n))
    x11vnc -display ":$n" -localhost -rfbport "$port" -forever -shared -nopw -quiet >/dev/null 2>&1 &
    wine_visible_vnc=$!
    echo "To see and use the windows: a VNC viewer on localhost:$port (here: vncviewer localhost:$port;"
    echo "  from another machine: ssh -L $port:localhost:$port THIS-MACHINE, then vncviewer localhost:$port)."
  else
    echo "To see the windows, install x11vnc (scripts/install-deps.sh) and run this again."
  fi
  echo "Ctrl-C ends everything."
  trap wine_visible_display_end EXIT
  trap 'exit 130' INT TERM
}

# Ends what wine_visible_display started: Wine's programs on the display's
# prefix, the VNC server and the display.
wine_visible_display_end() {
  [ -n "${wine_visible_xvfb:-}" ] || return 0
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${wine_visible_vnc:-}" ] && kill "$wine_visible_vnc" 2>/dev/null
  [ -n "${wine_visible_xvfb:-}" ] && kill "$wine_visible_xvfb" 2>/dev/null
  return 0
}
