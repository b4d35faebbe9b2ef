#!/usr/bin/env bash
# The program and the companion beside it under Xvfb: catalogs the
# companion adds, replaces, renames and removes show in the window without
# a restart, a search finds what the catalogs hold now, and a catalogs
# folder another program holds locked is waited for while the windows go on
# answering.
#   sdl_folder.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
[ -n "$shots" ] && shots=$(mkdir -p "$shots" && cd "$shots" && pwd)
export ASAN_OPTIONS=detect_leaks=0
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$(dirname "$0")/sdl_folder_inside.sh" "$build" "$shots"
