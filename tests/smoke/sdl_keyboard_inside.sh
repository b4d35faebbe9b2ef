#!/usr/bin/env bash
# The part of sdl_keyboard.sh that runs inside Xvfb. The program runs with
# its trace on (VELLUMHOARD_TRACE) and the script waits for its lines, for
# the window that has the keys (by its name) and for files on disk; every
# wait polls with a time limit. Keys go to whichever window has the focus,
# as a user's would: the script never clicks and never moves a window.
#   sdl_keyboard_inside.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/probe_lib.sh"

# Waits up to 5 seconds until the window with the keys has this name.
focused() {
  for _ in $(seq 1 200); do
    [ "$(xdotool getwindowfocus getwindowname 2>/dev/null || true)" = "$1" ] && return 0
    sleep 0.025
  done
  echo "the keys are with '$(xdotool getwindowfocus getwindowname 2>/dev/null || true)', not '$1'" >&2
  return 1
}
# Waits up to 5 seconds until the window with the keys is a window of the
# program not among $1 (a popup menu, which has no name); prints it.
menu_open() {
  for _ in $(seq 1 200); do
    w=$(xdotool getwindowfocus 2>/dev/null || true)
    if [ -n "$w" ] && ! echo "$1" | grep -qx "$w" && windows_now | grep -qx "$w"; then
      echo "$w"
      return 0
    fi
    sleep 0.025
  done
  return 1
}
keys() { xdotool key --delay 40 "$@"; }
# Opens a menu by a key ($1) and chooses its item $2 (counted from 1 among
# the items that can be chosen) with Down and Return.
choose() {
  local before
  before=$(windows_now)
  keys "$1"
  menu_open "$before" > /dev/null || return 1
  for _ in $(seq 1 "$2"); do keys Down; done
  keys Return
}
up="Holiday Photos"

# A home folder with one folder of a few dozen pictures; no catalogs yet.
mkdir -p "$work/home/$up" "$work/data" "$work/home/Zeta"
for d in 1 2 3; do
  mkdir -p "$work/home/$up/day$d"
  for f in $(seq 1 8); do : > "$work/home/$up/day$d/img$d$f.jpg"; done
done
: > "$work/home/$up/beach.jpg"

HOME="$work/home" VELLUMHOARD_HOME="$work/data" VELLUMHOARD_TRACE=1 "$build/vellumhoard" > "$work/log" 2>&1 &
pid=$!
wait_line "^ready$" || { fail "the program did not start"; exit 1; }
find_window "Vellumhoard" > /dev/null
# The Find window starts in front with the keys; Escape hides it and the
# Catalogs window has them.
focused "Vellumhoard Find" || fail "the Find window did not have the keys"
keys Escape
window_gone "Vellumhoard Find" 3 || fail "Escape did not hide the Find window"
focused "Vellumhoard" || { fail "the Catalogs window did not get the keys"; exit 1; }

# 1. Add: Ctrl+K, the volume list (the home folder first): Return opens it;
# "Hol" typed selects "Holiday Photos"; its menu (the menu key), "Choose".
mark
keys ctrl+k
focused "Choose Folder" || { fail "Ctrl+K opened no choose dialog"; exit 1; }
wait_line "^dialog volumes [0-9]+$" || fail "the volume list was not shown"
keys Home Return
wait_line "^dialog folder $work/home [0-9]+$" || fail "Return did not open the home folder"
xdotool type --delay 60 "Hol"
# The dialog's list menu: "Get Info", then "Choose".
choose Menu 2 || fail "the menu key opened no menu in the choose dialog"
wait_line "^cataloging $up$" || fail "choosing by keys did not catalogue '$up'"
wait_line "^catalogued $up$" 20 || fail "the catalog was not made"
[ -f "$work/data/Catalogs/$up" ] && echo "add: catalogued through the choose dialog by keys" || fail "no catalog file"
focused "Vellumhoard" || fail "the Catalogs window did not get the keys back"

# 2. Browse: Home selects the catalog, Return opens it; Shift+Tab reaches
# the folder tree, Down and Right go into the folders; Tab back to the
# list, End selects its last row, Shift+F10 and "Get Info" describe it.
mark
keys Home Return
wait_line "^browser open $up$" 3 || { fail "Return did not open the catalog"; exit 1; }
focused "$up" || fail "the browser did not get the keys"
wait_line "^browser folder [0-9]+ 4$" 3 || fail "the browser did not show the catalog's top folder"
mark
keys shift+Tab Down
wait_line "^browser folder [0-9]+ 8$" 3 && echo "browse: Shift+Tab and Down chose a folder in the tree" ||
  fail "Down in the tree did not show the first day's folder"
mark
keys Tab End
# Get Info of the last row of the folder (img18.jpg).
choose shift+F10 1 || fail "Shift+F10 opened no menu in the browser"
wait_line "^info .*img18\.jpg" 3 && echo "browse: End and Shift+F10 reached the last item's Get Info" ||
  fail "Get Info did not describe the last item"
focused "File Info" || fail "the Get Info window did not get the keys"
keys ctrl+w
focused "$up" || fail "the browser did not get the keys back"
# The columns menu (Control+Shift+F10): "Sort by Date Modified", the
# fourth of the sort items.
mark
choose ctrl+shift+F10 4 || fail "Control+Shift+F10 opened no columns menu in the browser"
wait_line "^browser sorted by Date Modified$" 3 && echo "browse: the columns menu sorted the list by keys" ||
  fail "the columns menu did not sort by Date Modified"
focused "$up" || fail "the browser did not get the keys back"
keys ctrl+w
wait_line "^browser closed$" 3 || fail "Ctrl+W did not close the browser"

# 3. Find: Ctrl+F, words, Return; the Results window's menu (F10) exports
# the results through the save dialog to a text file.
mark
keys ctrl+f
focused "Vellumhoard Find" || fail "Ctrl+F did not give the Find window the keys"
xdotool type --delay 40 "img2"
keys Return
wait_line "^find img2$" 3 || fail "Return did not search"
wait_line "^results shown$" 5 || fail "the results were not shown"
wait_line "^found 8 in " 1 || fail "the search found $(last_line '^found ' | cut -d' ' -f2) items, not 8"
focused "Search Results: 8 items" || fail "the results did not get the keys"
mark
choose F10 1 || fail "F10 opened no window menu in the results"
wait_line "^export dialog results$" 3 || fail "the window menu's Export opened no save dialog"
focused "Save File" || fail "the save dialog did not get the keys"
keys End
for _ in $(seq 1 60); do keys BackSpace; done
xdotool type --delay 40 "~/found.txt"
keys Return
wait_line "^exported 8 lines to $work/home/found.txt$" 5 || fail "the results were not exported ($(last_line '^exported '))"
for f in $(seq 1 8); do
  grep -q "img2$f.jpg" "$work/home/found.txt" || fail "the export lacks img2$f.jpg"
done
[ "$(wc -l < "$work/home/found.txt")" = 8 ] && echo "find: the results were exported to a text file by keys" ||
  fail "the export holds $(wc -l < "$work/home/found.txt") lines"
keys ctrl+w
focused "Vellumhoard Find" && keys Escape
focused "Vellumhoard" || fail "the Catalogs window did not get the keys back"

# 4. Rename: the row's menu (the menu key): "Add...", "Find...", "Rename
# Item..."; the dialog's box has the keys.
mark
keys Home
choose Menu 3 || fail "the menu key opened no menu in the Catalogs window"
wait_line "^rename dialog $up$" 3 || fail "Rename Item was not chosen"
focused "Rename Item" || fail "the rename dialog did not get the keys"
keys End
for _ in $(seq 1 20); do keys BackSpace; done
xdotool type --delay 40 "Trip"
keys Return
window_gone "Rename Item" || fail "the rename dialog stayed"
wait_line "^row 0 [0-9]+ [0-9]+ Trip$" 3 || fail "the row was not renamed"
[ -f "$work/data/Catalogs/Trip" ] && [ ! -e "$work/data/Catalogs/$up" ] &&
  echo "rename: renamed by keys" || fail "the catalog file was not renamed"

# 5. Delete: typing "tr" selects the row; its menu, the fourth item,
# "Delete Item"; the question answered with Return.
focused "Vellumhoard" || fail "the Catalogs window did not get the keys back"
mark
xdotool type --delay 40 "tr"
choose Menu 4 || fail "no menu for the delete"
focused "Delete Catalog" || fail "no Delete Catalog question"
keys Return
for _ in $(seq 1 200); do [ -e "$work/data/Catalogs/Trip" ] || break; sleep 0.025; done
[ ! -e "$work/data/Catalogs/Trip" ] && echo "delete: deleted by keys" || fail "the catalog was not deleted"
wait_line "^rows 0$" 3 || fail "the row stayed"

# 6. Settings: the window menu (F10), "Settings"; Tab to the font popup,
# Tab to the small icons tick box, Space ticks it, Return saves.
focused "Vellumhoard" || fail "the Catalogs window did not get the keys back"
mark
choose F10 4 || fail "F10 opened no window menu in the Catalogs window"
wait_line "^settings open " 3 || { fail "the window menu did not open Settings"; exit 1; }
focused "Vellumhoard Settings" || fail "the Settings window did not get the keys"
keys Tab Tab space Return
wait_line "^settings saved$" 3 || fail "Return did not save the settings"
wait_line "^list settings [0-9]+ small$" 1 && echo "settings: small icons ticked and saved by keys" ||
  fail "the small icons were not taken"
window_gone "Vellumhoard Settings" || fail "the Settings window stayed"

# 7. Quit by keys.
focused "Vellumhoard" || fail "the Catalogs window did not get the keys back"
keys ctrl+q
ended || fail "Ctrl+Q did not end the program"

[ "$failures" -eq 0 ] || { echo "$failures keyboard checks failed" >&2; exit 1; }
echo "all keyboard checks passed"
