#!/usr/bin/env bash
# The whole program driven by keys alone under Xvfb: a folder added through
# Ctrl+K and the choose dialog, browsed in its tree and list, found and the
# results exported to a text file, the catalog renamed and deleted (the
# question answered by keys), and a setting changed and saved. No mouse
# button is pressed anywhere.
#   sdl_keyboard.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
export ASAN_OPTIONS=detect_leaks=0
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$(dirname "$0")/sdl_keyboard_inside.sh" "$build"
