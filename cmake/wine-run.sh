#!/usr/bin/env bash
# Runs a Windows executable under Wine in the project's own prefix, without
# Mono/Gecko prompts and without Wine's debug chatter.
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zephyra-wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH="${WINEARCH:-win32}"
exec wine "$@"
