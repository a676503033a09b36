#!/usr/bin/env bash
# Sourced by everything that runs Windows programs (the kit's scripts, and
# the toolchain's wine-run.sh, through which ctest starts each test): the one
# default Wine prefix, its preparation, a warm wineserver on the display, and
# the re-execution of a script on a virtual display. Sourcing sets nothing;
# the functions do.
#
# One prefix per X display: runs on different displays get different
# wineservers, so one run's `wineserver -k` never ends another's programs.
# Each is a copy of one prepared template whose programs and libraries are
# links to Wine's own files, and goes when its display is gone.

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
# (one per display), and with "-template" (the template they and the test
# slots copy).
wine_kit_prefixes() {
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/zephyra-wine"
}

wine_template() {
  echo "$(wine_kit_prefixes)-template"
}

# Exports the prefix and Wine's settings for the current display; a prefix
# or setting given by the caller is kept. A prefix of the kit's own that is
# not there yet is made from the template, and those of displays that are
# gone are removed (each display number has a prefix of its own, and
# `xvfb-run -a` may take a new number each run).
wine_prefix_env() {
  wine_slot_env
  local display_tag=${DISPLAY:-none}
  display_tag=${display_tag//[^0-9A-Za-z]/_}
  export WINEPREFIX="${WINEPREFIX:-$(wine_kit_prefixes)-$display_tag}"
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  export WINEARCH="${WINEARCH:-win32}"
  if wine_prefix_is_kits && [ "$WINEPREFIX" != "$(wine_template)" ]; then
    wine_prefix_from_template
    wine_prefixes_remove_stale
  fi
}

# The folder of Wine's own 32-bit programs and libraries, where the
# distributions put it; nothing when none is found.
wine_pe_folder() {
  local folder
  for folder in /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows \
                /usr/lib32/wine/i386-windows /opt/wine*/lib/wine/i386-windows; do
    [ -f "$folder/kernel32.dll" ] && { echo "$folder"; return 0; }
  done
  return 1
}

# A new prefix holds a copy of each of Wine's programs and libraries, nearly
# all of its size: in PREFIX each file that is the same as Wine's own becomes
# a link to it (replaced by a rename, so a copy of PREFIX made meanwhile sees
# one or the other). Wine's update of the prefix, which would write through
# the links, is switched off; the template records the Wine it was made
# with, and a new Wine makes a new template.
wine_link_wine_files() {
  local prefix=$1 wine_files file name
  wine_files=$(wine_pe_folder) || return 0
  find "$prefix/drive_c" -type f -print0 | while IFS= read -r -d '' file; do
    name=${file##*/}
    if [ -f "$wine_files/$name" ] && cmp -s "$file" "$wine_files/$name"; then
      ln -sf "$wine_files/$name" "$file.zephyra-link" && mv -f "$file.zephyra-link" "$file"
    fi
  done
  echo disable >"$prefix/.update-timestamp"
  wine --version >"$prefix/.zephyra-linked" 2>/dev/null
}

# Whether the template is made, prepared and linked to the Wine in use.
wine_template_ready() {
  local template
  template=$(wine_template)
  [ -f "$template/.zephyra-template" ] && WINEPREFIX=$template wine_prefix_prepared &&
    [ "$(cat "$template/.zephyra-linked" 2>/dev/null)" = "$(wine --version 2>/dev/null)" ]
}

# Makes the template once, on the current display: a new prefix prepared as
# every prefix is (fonts, unmanaged windows, its own time zone), its server
# ended so that the registry is on disk before anyone copies it, and its
# files linked to Wine's. A template that lacks a step is made again; one
# made by a Wine that is no longer the one installed, too.
wine_template_prepare() {
  local template
  template=$(wine_template)
  mkdir -p "$(dirname "$template")"
  (
    flock 9
    wine_template_ready && exit 0
    if [ ! -f "$template/.zephyra-template" ] || ! WINEPREFIX=$template wine_prefix_prepared ||
       [ -f "$template/.zephyra-linked" ]; then
      rm -rf "$template"
      (
        export WINEPREFIX=$template
        wine_prefix_env
        wine_prefix_prepare 9>&-
        wineserver -w
      )
      [ -f "$template/.zephyra-ready" ] || { echo "wine-prefix: the template prefix $template was not made" >&2; exit 1; }
      touch "$template/.zephyra-template"
    fi
    wine_link_wine_files "$template"
  ) 9>"$template.making"
}

# PREFIX as a copy of TEMPLATE: programs and libraries (files or links)
# linked, since nobody writes them; every other file (the registry, the ini
# files) the copy's own. On another file system than the template's, all of
# it copied.
wine_prefix_copy() {
  local template=$1 prefix=$2
  rm -rf "$prefix"
  if ! cp -al "$template" "$prefix" 2>/dev/null; then
    rm -rf "$prefix"
    cp -a "$template" "$prefix"
    return
  fi
  find "$prefix" -type f ! -iname '*.dll' ! -iname '*.exe' -exec sh -c \
    'for f; do cp -p "$f" "$f.own" && mv -f "$f.own" "$f"; done' copy {} +
}

# The kit's prefix for this display, copied from the template when it is not
# there yet.
wine_prefix_from_template() {
  [ -f "$WINEPREFIX/.zephyra-ready" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$WINEPREFIX/.zephyra-ready" ] && exit 0
    wine_template_prepare 9>&- || exit 1
    wine_prefix_copy "$(wine_template)" "$WINEPREFIX"
  ) 9>"$WINEPREFIX.lock"
}

# Removes the kit's prefixes of local displays (":N", tag "_N") that no X
# server holds any more; one that is being made or prepared is left alone.
wine_prefixes_remove_stale() {
  local prefix number
  for prefix in "$(wine_kit_prefixes)"-_*; do
    [ -d "$prefix" ] || continue
    number=${prefix##*-_}
    number=${number%%_*}
    [[ $number =~ ^[0-9]+$ ]] || continue
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    (flock -n 9 || exit 1; rm -rf "$prefix") 9>"$prefix.lock" && rm -f "$prefix.lock" "$prefix.server"
  done
  return 0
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

# The X server behind DISPLAY: the display and, for a local one, the
# process id in its lock file (a later server on the same number has
# another).
wine_display_id() {
  local number=${DISPLAY#*:}
  number=${number%%.*}
  echo "${DISPLAY:-none} $(tr -d ' \n' 2>/dev/null <"/tmp/.X$number-lock")"
}

# A wineserver for the prefix unless one runs already, started detached from
# the caller's output with PERSISTENCE (its -p option), and the prefix
# booted under it the same way, Wine's desktop process included: ctest
# waits until every process that holds its output pipe has ended, and the
# server and Wine's helper processes outlive the program they were started
# for. A server the kit started for an X server that is gone (the same
# display number, a new X server) is ended first: its desktop process died
# with the old display, and one started again by the caller's program would
# write to the caller's output when this display goes.
wine_server_up() {
  local persistence=$1 marker="$WINEPREFIX/.zephyra-display" id
  mkdir -p "$WINEPREFIX"
  id=$(wine_display_id)
  (
    flock 9
    if [ -f "$marker" ] && [ "$(cat "$marker")" != "$id" ]; then
      wineserver -k </dev/null >/dev/null 2>&1 || true
      wineserver -w </dev/null >/dev/null 2>&1 || true
      rm -f "$marker"
    fi
    if wineserver "$persistence" </dev/null >/dev/null 2>&1 9>&-; then
      echo "$id" >"$marker"
      wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
    fi
  ) 9>"$WINEPREFIX.server"
}

# A server that ends by itself 30 seconds after its last program.
wine_server_detached() {
  wine_server_up -p30
}

# A warm wineserver on this display (ctest waits for the output pipe to
# close, and Wine's helper processes inherit it, so the server must be
# running before ctest starts) and a prepared prefix.
wine_server_start() {
  wine_prefix_env
  wine_server_up -p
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
  # A session of its own: Ctrl-C in the terminal reaches the caller's
  # programs, and the display ends only after them (wine_visible_display_end).
  setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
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

# Everything a program with windows needs before it starts for a user: a
# display (wine_visible_display, a virtual one without DISPLAY; then
# wine_headless=1), the prefix prepared and its server running apart from
# the caller's session.
wine_ready_to_show() {
  wine_headless=
  [ -n "${DISPLAY:-}" ] || wine_headless=1
  wine_visible_display
  wine_prefix_env
  wine_server_detached
  wine_prefix_prepare
}

# Ends what wine_visible_display started: Wine's programs on the display's
# prefix (waited for: one that outlives the display writes Xlib's complaint
# to the caller's output), the VNC server and the display.
wine_visible_display_end() {
  [ -n "${wine_visible_xvfb:-}" ] || return 0
  wineserver -k >/dev/null 2>&1 || true
  timeout 10 wineserver -w >/dev/null 2>&1 || true
  # The VNC server may have ended already, on the same Ctrl-C.
  [ -z "${wine_visible_vnc:-}" ] || kill "$wine_visible_vnc" 2>/dev/null || true
  kill "$wine_visible_xvfb" 2>/dev/null || true
}
