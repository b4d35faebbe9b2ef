#!/usr/bin/env bash
# The part of sdl_app.sh that runs inside Xvfb. The program runs with its
# trace on (VELLUMHOARD_TRACE): it prints its rows, column widths and jobs,
# one line at a time, and the script waits for those lines. Every wait
# polls with a time limit.
#   sdl_app_inside.sh BUILD_DIR SCREENSHOT_DIR_OR_EMPTY
set -euo pipefail
build=$1
shots=${2:-}
source "$(dirname "$0")/probe_lib.sh"

# The number of visible windows of the program.
windows_shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l || true; }
# Waits up to 10 seconds for the program to show more than $1 windows.
more_windows_than() {
  for _ in $(seq 1 200); do
    [ "$(windows_shown)" -gt "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
# Ctrl+Q to the Catalogs window; the program must end within 5 seconds.
quit() {
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key --delay 20 ctrl+q
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; pid=; return 0; }
    sleep 0.05
  done
  return 1
}

# A home folder holding one folder of a few hundred entries; the data folder
# starts empty.
mkdir -p "$work/home/Holiday Photos" "$work/data"
for d in $(seq 1 12); do
  mkdir -p "$work/home/Holiday Photos/day$d"
  for f in $(seq 1 24); do : > "$work/home/Holiday Photos/day$d/img$f.jpg"; done
done

# 1. An empty data folder: an empty Catalogs window, the Find window in front.
start_program
[ -d "$work/data/Catalogs" ] && echo "start: the catalogs folder was created" || fail "no catalogs folder"
wait_line "^rows 0$" 2 || true

# 2. Ctrl+K opens the choose dialog on the volume list, the home folder
# first: Down and Return open it, Down selects the folder in it, a click on
# "Choose" catalogues it.
xdotool windowfocus --sync "$main"
mark
xdotool key ctrl+k
dialog=$(find_window "Choose Folder") || { fail "Ctrl+K opened no choose dialog"; exit 1; }
# The volume list shows once it is read (its keys would find no rows before).
wait_line "^dialog volumes [0-9]+$" || fail "the volume list was not shown"
xdotool windowfocus --sync "$dialog"
xdotool key Down Return
# The folder shows once it is read; Down then selects in it.
wait_line "^dialog folder $work/home [0-9]+$" || fail "Return did not open the home folder"
xdotool key Down
shot choose-dialog "$dialog"
content_of "$dialog"
xdotool mousemove $((cx + cw - 73)) $((cy + ch - 20)) click 1
wait_line "^cataloging Holiday Photos$" || fail "choosing did not start cataloguing"
wait_line "^catalogued Holiday Photos$" 20 || fail "the catalog was not made"
window_gone "Cataloging" || fail "the Cataloging window stayed"
wait_line "^row 0 [0-9]+ [0-9]+ Holiday Photos$" || fail "no row for the new catalog"
[ -f "$work/data/Catalogs/Holiday Photos" ] && echo "add: catalogued through the choose dialog" ||
  fail "no catalog file"
shot catalogs-window "$main"

# 3. Rename it: the list menu of the row (right click), "Rename Item...",
# a new name typed, Return.
rename_row() {
  local want=$1
  read -r _ _ rx ry _ < <(last_line "^row 0 ")
  content_of "$main"
  mark
  before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort)
  xdotool mousemove $((cx + rx)) $((cy + ry)) click 3
  more_windows_than "$(echo "$before" | wc -l)" || return 1
  menu=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort) | head -n 1)
  # Menu rows are 16 pixels high inside a 4-pixel frame; the fourth row
  # (after "Add...", "Find..." and a separator) is "Rename Item...".
  content_of "$menu"
  xdotool mousemove $((X + 40)) $((Y + 4 + 3 * 16 + 8)) click 1
  wait_line "^rename dialog " || return 1
  rename=$(find_window "Rename Item") || return 1
  [ -n "$shots" ] && [ ! -f "$shots/rename-item.png" ] && shot rename-item "$rename"
  # The dialog has the focus and its text box the keys, as soon as it
  # shows: the old name out, the new one in.
  xdotool key --delay 20 End
  for _ in $(seq 1 20); do xdotool key BackSpace; done
  xdotool type --delay 30 "$want"
  xdotool key --delay 20 Return
  window_gone "Rename Item" || return 1
  wait_line "^row 0 [0-9]+ [0-9]+ $want\$" 2
}
rename_row "Trip 2026" ||
  fail "the row was not renamed (it reads '$(last_line '^row 0 ' | cut -d' ' -f5-)')"
[ -f "$work/data/Catalogs/Trip 2026" ] && [ ! -e "$work/data/Catalogs/Holiday Photos" ] &&
  echo "rename: the row and its file are renamed" || fail "the catalog file was not renamed"

# 4. Widen the Name column by dragging its edge, move the window, quit.
read -r _ _ ex ey < <(last_line "^edge 1 ")
content_of "$main"
xdotool mousemove $((cx + ex)) $((cy + ey)) mousedown 1
for step in 15 30 45 60; do xdotool mousemove $((cx + ex + step)) $((cy + ey)); done
xdotool mouseup 1
# The title bar is dragged while the Find window is the active one, in
# quick moves: the window follows the pointer exactly.
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key ctrl+f
find=$(find_window "Vellumhoard Find") || fail "Ctrl+F did not show the Find window"
content_of "$find"
xdotool mousemove $((cx + 20)) $((cy - 12)) click 1
eval "$(xdotool getwindowgeometry --shell "$main")"
before="$X $Y"
content_of "$main"
xdotool mousemove $((cx + 200)) $((cy - 12)) mousedown 1
for k in $(seq 1 8); do xdotool mousemove $((cx + 200 - k * 10)) $((cy - 12 + k * 5)); done
read -r bx by <<< "$before"
xdotool mouseup 1
wait_frame_at "$main" $((bx - 80)) $((by + 40)) || true
eval "$(xdotool getwindowgeometry --shell "$main")"
frame="$X $Y $WIDTH $HEIGHT"
[ "$X $Y" = "$((bx - 80)) $((by + 40))" ] && echo "move: the window followed the pointer" ||
  fail "the window moved from $before to $X $Y, not by -80 +40"
mark
quit || fail "Ctrl+Q did not end the program"
[ -f "$work/data/Vellumhoard.stg" ] && echo "quit: the settings were saved" || fail "no settings file"

# 5. Start again: the row, the frame and the column width came back.
start_program
wait_line "^row 0 [0-9]+ [0-9]+ Trip 2026$" || fail "the row did not come back"
grep -qE "^width 1 310$" "$work/log" && echo "restart: the Name column is 310 wide again" ||
  fail "the Name column width did not come back: $(last_line '^width 1 ')"
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$X $Y $WIDTH $HEIGHT" = "$frame" ] && echo "restart: the window frame came back ($frame)" ||
  fail "the frame was $frame, now $X $Y $WIDTH $HEIGHT"
quit || fail "Ctrl+Q did not end the second run"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all application checks passed"
