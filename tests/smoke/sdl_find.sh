#!/usr/bin/env bash
# Finding end to end under Xvfb, driven by xdotool as a user would: two
# catalogs made by the companion, Ctrl+F, two words typed, Return, the
# results checked against the companion's find, and the results exported
# through the save dialog and compared with the companion's export of the
# same search. With a second argument, pictures of the Find window (both
# panels) and of the results are written there.
#   sdl_find.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
[ -n "$shots" ] && shots=$(mkdir -p "$shots" && cd "$shots" && pwd)
export ASAN_OPTIONS=detect_leaks=0

xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$(dirname "$0")/sdl_find_inside.sh" "$build" "$shots"
