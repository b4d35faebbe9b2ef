#!/usr/bin/env bash
# Typing in every script under Xvfb, driven by xdotool through a keyboard
# map that has Cyrillic and Japanese keys: words typed into Find find what
# the companion's find finds, a catalog named "Фото" is renamed by editing
# its name, and a two-line text pasted into the Find window's name box
# keeps its words apart.
# With a folder given, it also writes pictures of the results and of a
# browser showing names in several scripts there.
#   sdl_typing.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
export ASAN_OPTIONS=detect_leaks=0
# xdotool reads the words to type, and the window names to find, in the
# locale's encoding: UTF-8 whatever the caller's locale is.
export LC_ALL=C.UTF-8

shots=
[ -n "${2:-}" ] && shots=$(mkdir -p "$2" && cd "$2" && pwd)
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$(dirname "$0")/sdl_typing_inside.sh" "$build" "$shots"
