#!/usr/bin/env bash
# The part of sdl_dialog.sh that runs inside Xvfb. Every wait polls with a
# time limit; nothing sleeps for a fixed time.
#   sdl_dialog_inside.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/probe_lib.sh"

fail() {
  echo "FAIL: $*" >&2
  echo "--- the probe said:" >&2
  sed 's/^/  /' "$work/log" >&2 || true
  exit 1
}

# The row's point in content coordinates, from the last listing shown.
row_point() {
  tac "$work/log" | grep -m 1 -E "^row [0-9-]+ [0-9-]+ $1\$" | awk '{print $2, $3}'
}

double_click_row() {
  read -r rx ry < <(row_point "$1") || fail "no row '$1' shown"
  xdotool mousemove $((cx + rx)) $((cy + ry)) click --repeat 2 --delay 60 1
}

mkdir -p "$work/volume/Alpha/Inner" "$work/volume/Beta"
export HOME="$work/home"
mkdir -p "$HOME"
"$build/dialog_probe" "$work/volume" > "$work/log" 2>&1 & pid=$!
win=$(find_window "Choose Folder") || fail "the dialog did not open"
wait_line "^shown volumes$" || fail "the volume list was not shown"
# The content's top-left: the frame's, 6 right and 22 down.
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + 6)) cy=$((Y + 22))

double_click_row "Probe Disk"
wait_line "^shown $work/volume$" || fail "double-clicking the volume did not open it"
double_click_row "Alpha"
wait_line "^shown $work/volume/Alpha$" || fail "double-clicking 'Alpha' did not open it"
echo "dialog: double clicks opened the volume and its folder Alpha"

# "Choose" (content 254,347 - 340,373) with nothing selected: the folder shown.
xdotool mousemove $((cx + 297)) $((cy + 360)) click 1
wait_line "^chosen $work/volume/Alpha kind 2$" || fail "'Choose' did not yield the folder Alpha"
echo "dialog: 'Choose' yielded $work/volume/Alpha"
for _ in $(seq 1 400); do kill -0 "$pid" 2>/dev/null || break; sleep 0.025; done
pid=
echo "all dialog checks passed"
