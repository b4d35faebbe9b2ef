#!/usr/bin/env bash
# Smoke test of the SDL back end under Xvfb: start the program, find its
# About box, click "OK" and check that the program ends; show an error
# alert and dismiss it with Return. With a second argument, pictures of both
# windows are written there.
#   sdl_smoke.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
[ -n "$shots" ] && shots=$(mkdir -p "$shots" && cd "$shots" && pwd)
export ASAN_OPTIONS=detect_leaks=0

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$(dirname "$0")/sdl_smoke_inside.sh" "$build" "$shots"
