#!/usr/bin/env bash
# The part of sdl_list.sh that runs inside Xvfb: drags the right edge of the
# list's first column and checks its new width, then double-clicks a row
# and checks that it was opened. Every wait polls with a time limit.
#   sdl_list_inside.sh BUILD_DIR SCREENSHOT_DIR_OR_EMPTY
set -euo pipefail
build=$1
shots=${2:-}
source "$(dirname "$0")/probe_lib.sh"

"$build/list_probe" > "$work/log" 2>&1 & pid=$!
win=$(find_window "Probe List")
wait_line "^row 5 " || { fail "the probe did not start"; exit 1; }
# The content's top-left corner: the frame's, 6 right and 22 down.
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + 6)) cy=$((Y + 22))
read -r _ _ edge_x edge_y < <(grep -E "^edge 0 " "$work/log")
read -r _ _ row_x row_y < <(grep -E "^row 5 " "$work/log")

# 1. Drag the first column's right edge 60 pixels to the right: 150 -> 210.
xdotool mousemove $((cx + edge_x)) $((cy + edge_y)) mousedown 1
for step in 15 30 45 60; do xdotool mousemove $((cx + edge_x + step)) $((cy + edge_y + step / 15)); done
xdotool mouseup 1
if wait_line "^width 0 210$"; then
  echo "column: the first column is 210 pixels wide after the drag"
else
  fail "the first column is not 210 pixels wide after dragging its edge 60 pixels"
fi
# Past the maximum of 300 it stops there.
xdotool mousemove $((cx + edge_x + 60)) $((cy + edge_y)) mousedown 1
for step in 50 100 150 200; do xdotool mousemove $((cx + edge_x + 60 + step)) $((cy + edge_y)); done
xdotool mouseup 1
wait_line "^width 0 300$" && echo "column: stopped at its maximum of 300" || fail "the column grew past its maximum"

# 2. Double-click row 5: it is selected and opened.
xdotool mousemove $((cx + row_x)) $((cy + row_y)) click --repeat 2 --delay 80 1
if wait_line "^open 5$"; then
  echo "row: the double click opened row 5"
else
  fail "the double click did not open row 5"
fi
wait_line "^selected 5$" || fail "row 5 was not selected by the click"
[ -n "$shots" ] && import -window root -crop 420x330+100+100 "$shots/list-window.png"

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all list checks passed"
