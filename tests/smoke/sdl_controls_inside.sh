#!/usr/bin/env bash
# The part of sdl_controls.sh that runs inside Xvfb. Every wait polls with a
# time limit; nothing sleeps for a fixed time.
#   sdl_controls_inside.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/probe_lib.sh"

"$build/controls_probe" > "$work/log" 2>&1 & pid=$!
win=$(find_window "Probe Controls")
wait_line "^ready" || fail "the probe did not start"
# The content's top-left: the frame's, 6 right and 22 down.
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + 6)) cy=$((Y + 22))

# 1. Typing into the text box: a capital and "!" need Shift, "é" is not
# ASCII; every one arrives as the character the layout typed.
xdotool mousemove $((cx + 100)) $((cy + 23)) click 1
xdotool type "Ab!"
wait_line "^text 41 62 21$" || fail "typing 'Ab!' did not give 41 62 21"
# é is a key of this layout (see map_keysyms).
map_keysyms eacute
xdotool key eacute
if wait_line "^text 41 62 21 e9$"; then
  echo "text: 'Ab!é' typed into the text box arrived as 41 62 21 e9"
else
  fail "typing 'é' did not give e9"
fi

# 2. Press on the popup menu button, drag to the third item, release.
xdotool mousemove $((cx + 60)) $((cy + 70)) mousedown 1
if wait_windows 2; then
  # The menu opens below the button (content y 80): a 4-pixel frame, rows
  # of 16 pixels; the third row's middle.
  item_y=$((cy + 80 + 4 + 2 * 16 + 8))
  for y in $((cy + 84)) $((cy + 100)) $item_y; do xdotool mousemove $((cx + 60)) "$y"; done
  xdotool mouseup 1
  if wait_line "^chosen 2 command 70$"; then
    echo "popup: 'Gamma' chosen by press-drag-release"
  else
    fail "press-drag-release on the popup menu chose nothing"
  fi
else
  xdotool mouseup 1
  fail "no menu opened at the press on the popup menu button"
fi

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all controls checks passed"
