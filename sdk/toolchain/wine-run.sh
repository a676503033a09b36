#!/usr/bin/env bash
# Runs a Windows executable under Wine in the project's prefix for this
# display (the same one the scripts use, prepared the same way), without
# Mono/Gecko prompts and without Wine's debug chatter. ctest runs every test
# through it, also when started by hand, and an author's ctest through the
# installed copy (share/zephyra/toolchain/, beside share/zephyra/scripts/).
source "$(dirname "$0")/../scripts/wine-prefix.sh"
wine_prefix_env
wine_server_detached
wine_prefix_prepare
exec wine "$@"
