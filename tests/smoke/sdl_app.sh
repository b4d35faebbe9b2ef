#!/usr/bin/env bash
# The program end to end under Xvfb, driven by xdotool as a user would:
# add a folder through the choose dialog, watch it catalogued, rename the
# new catalog, quit, start again and find everything as it was. With a
# second argument, screenshots are written there.
#   sdl_app.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
[ -n "$shots" ] && shots=$(mkdir -p "$shots" && cd "$shots" && pwd)
export ASAN_OPTIONS=detect_leaks=0

xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$(dirname "$0")/sdl_app_inside.sh" "$build" "$shots"
