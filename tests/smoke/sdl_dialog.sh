#!/usr/bin/env bash
# The choose-folder dialog under real input: dialog_probe on the SDL back
# end under Xvfb, driven by xdotool: a double click opens the volume, another
# a folder of it, and "Choose" confirms.
#   sdl_dialog.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
export ASAN_OPTIONS=detect_leaks=0

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$(dirname "$0")/sdl_dialog_inside.sh" "$build"
