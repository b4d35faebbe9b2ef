#!/usr/bin/env bash
# A real list window under real input: list_probe on the SDL back end under
# Xvfb, driven by xdotool. With a second argument, a picture is written
# there.
#   sdl_list.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
[ -n "$shots" ] && shots=$(mkdir -p "$shots" && cd "$shots" && pwd)
export ASAN_OPTIONS=detect_leaks=0

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$(dirname "$0")/sdl_list_inside.sh" "$build" "$shots"
