#!/usr/bin/env bash
# The catalog browser end to end under Xvfb, driven by xdotool: a catalog
# made by the command-line companion in a fresh data folder is opened from
# the Catalogs window by a double click, a folder is chosen in the tree and
# another opened in the list, typing filters it, "Back" goes up, and Get
# Info shows an item. With a second argument, pictures of the browser and
# the Get Info window are written there.
#   sdl_browse.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
[ -n "$shots" ] && shots=$(mkdir -p "$shots" && cd "$shots" && pwd)
export ASAN_OPTIONS=detect_leaks=0

xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$(dirname "$0")/sdl_browse_inside.sh" "$build" "$shots"
