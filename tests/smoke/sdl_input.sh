#!/usr/bin/env bash
# The window layer under real input: input_probe on the SDL back end under
# Xvfb, driven by xdotool. With a second argument, pictures are written
# there.
#   sdl_input.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
[ -n "$shots" ] && shots=$(mkdir -p "$shots" && cd "$shots" && pwd)
export ASAN_OPTIONS=detect_leaks=0

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$(dirname "$0")/sdl_input_inside.sh" "$build" "$shots"
