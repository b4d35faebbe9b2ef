#!/usr/bin/env bash
# Controls under real input: controls_probe on the SDL back end under Xvfb,
# driven by xdotool: typing into a text box and choosing from a popup menu
# button by press-drag-release.
#   sdl_controls.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
export ASAN_OPTIONS=detect_leaks=0

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$(dirname "$0")/sdl_controls_inside.sh" "$build"
