#!/usr/bin/env bash
# Window frames under Xvfb, dragged with xdotool: an edge resizes the
# window where it stands, and a title bar dragged above the screen stays on
# it. The frames are the program's own either way; with a window manager
# named (openbox), it runs too, and nothing changes.
#   sdl_frames.sh BUILD_DIR [WINDOW_MANAGER]
set -euo pipefail
build=$(cd "$1" && pwd)
export ASAN_OPTIONS=detect_leaks=0
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$(dirname "$0")/sdl_frames_inside.sh" "$build" "${2:-}"
