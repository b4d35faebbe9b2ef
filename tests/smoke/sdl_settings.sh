#!/usr/bin/env bash
# The Settings window and Batch Add end to end under Xvfb, driven by
# xdotool: Settings from the Catalogs window's menu box, another
# appearance chosen in its popup and seen in the Catalogs window's pixels,
# "Save", a second run that comes back in it; Batch Add opened with Ctrl+B,
# its icon blinking, closed with Escape. With a second argument,
# screenshots are written there.
#   sdl_settings.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:-}
[ -n "$shots" ] && shots=$(mkdir -p "$shots" && cd "$shots" && pwd)
export ASAN_OPTIONS=detect_leaks=0

xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$(dirname "$0")/sdl_settings_inside.sh" "$build" "$shots"
