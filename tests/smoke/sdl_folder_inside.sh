#!/usr/bin/env bash
# The part of sdl_folder.sh that runs inside Xvfb. The program runs with its
# trace on; every wait polls with a time limit.
#   sdl_folder_inside.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$1
shots=${2:-}
source "$(dirname "$0")/probe_lib.sh"

data="$work/data"
cats="$data/Catalogs"
companion() { VELLUMHOARD_HOME="$data" "$build/vellumhoard-cli" "$@" > /dev/null; }
# A folder of $3 files named f0, f1, ... at $1/$2.
make_folder() {
  mkdir -p "$work/$1/$2"
  for i in $(seq 0 $(($3 - 1))); do : > "$work/$1/$2/f$i"; done
}
make_folder A Photos 3
make_folder B Photos 50
make_folder C Music 2
mkdir -p "$data" "$work/home"
companion add "$work/A/Photos"

HOME="$work/home" VELLUMHOARD_HOME="$data" VELLUMHOARD_TRACE=1 "$build/vellumhoard" > "$work/log" 2>&1 &
pid=$!
wait_line "^loaded 1$" || { fail "the program did not start"; exit 1; }
main=$(find_window "Vellumhoard")
find_window "Vellumhoard Find" > /dev/null

# 1. The companion replaces Photos by another folder's catalog and adds
# Music: both show within a second or two.
mark
companion delete Photos
companion add "$work/B/Photos"
companion add "$work/C/Music"
wait_line "^row [01] [0-9]+ [0-9]+ Music$" 3 && wait_line "^rows 2$" 1 &&
  echo "follow: a catalog the companion added shows in the window" || fail "the window did not show Music"

# 2. A search finds what the catalogs hold now: f42 is only in the new Photos.
finder=$(find_window "Vellumhoard Find")
xdotool windowfocus --sync "$finder"
mark
xdotool type --delay 30 "f42"
xdotool key --delay 20 Return
wait_line "^found 1 in" 5 && wait_line "^result 0 Photos	f42$" 1 &&
  echo "follow: the search finds the replaced catalog's items" || fail "the search did not see the new Photos"
wait_line "^results shown$" 2 || fail "no search results"

# 3. Another program holds the catalogs folder locked: "Delete Item" on
# Music waits, saying so, while the windows answer; once it is free, the
# catalog is deleted.
# This script holds it, on a descriptor of its own.
exec 9>>"$cats/.vellumhoard.lock"
flock -x 9
read -r _ _ rx ry _ < <(last_line "^row [01] [0-9]+ [0-9]+ Music$")
# The Catalogs window in front of the results.
xdotool windowraise "$main"
xdotool windowfocus --sync "$main"
content_of "$main"
before=$(windows_now)
xdotool mousemove $((cx + rx)) $((cy + ry)) click 3
menu=$(new_window "$before") || fail "no list menu"
# Menu rows are 16 pixels high inside a 4-pixel frame: "Add...", "Find...",
# a separator, "Rename Item...", "Delete Item".
content_of "$menu"
mark
xdotool mousemove $((X + 40)) $((Y + 4 + 4 * 16 + 8)) click 1
ask=$(find_window "Delete Catalog") || fail "no Delete Catalog question"
xdotool windowfocus --sync "$ask"
xdotool key --delay 20 Return
wait_line "^waiting for the catalogs folder$" 3 || fail "the delete did not wait for the lock"
held=$(find_window "Catalogs Folder") || fail "no alert says the folder is held"
shot catalogs-folder-held "$held"
[ -f "$cats/Music" ] || fail "Music was deleted while the folder was locked"
# The windows answer meanwhile: Ctrl+F in the Catalogs window shows Find.
xdotool windowfocus --sync "$main"
mark
xdotool key --delay 20 ctrl+f
find_window "Vellumhoard Find" > /dev/null && echo "lock: the windows answer while the delete waits" ||
  fail "the program stopped answering while waiting"
mark
flock -u 9
exec 9>&-
wait_line "^catalogs folder wait over$" 3 && wait_line "^rows 1$" 2 && [ ! -e "$cats/Music" ] &&
  echo "lock: the delete is done once the folder is free" || fail "the waiting delete was not done"
window_gone "Catalogs Folder" 2 || fail "the waiting alert stayed"

# 4. Renamed by the companion: the row follows.
mark
companion rename Photos Trip
wait_line "^row 0 [0-9]+ [0-9]+ Trip$" 3 && echo "follow: a rename by the companion shows" ||
  fail "the rename did not show"

# 5. Ctrl+Q ends the program.
xdotool windowfocus --sync "$main"
xdotool key --delay 20 ctrl+q
ended || fail "Ctrl+Q did not end the program"
[ "$failures" -eq 0 ] || exit 1
echo "sdl_folder: all passed"
