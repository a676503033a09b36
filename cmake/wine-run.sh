#!/usr/bin/env bash
# Runs a Windows executable under Wine in the project's prefix for this
# display (the same one the scripts use, prepared the same way), without
# Mono/Gecko prompts and without Wine's debug chatter. ctest runs every test
# through it, also when started by hand.
source "$(dirname "$0")/../scripts/wine-session.sh"
wine_session_env
wine_prefix_prepare
exec wine "$@"
