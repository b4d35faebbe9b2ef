#!/usr/bin/env bash
# The part of sdl_settings.sh that runs inside Xvfb. The program runs with
# its trace on (VELLUMHOARD_TRACE) and the script waits for its lines; the
# trace of a chosen appearance carries the colour a list's sorted column
# now has, which the script looks for in a picture of the Catalogs window.
#   sdl_settings_inside.sh BUILD_DIR SCREENSHOT_DIR_OR_EMPTY
set -euo pipefail
build=$1
shots=${2:-}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/probe_lib.sh"

# The colour (6 lower-case hex digits) of a pixel of a window's picture;
# x and y count from the frame's top-left corner.
pixel() {
  import -window "$1" "$work/pixel.png"
  convert "$work/pixel.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f'
}
# The pixel once the window is drawn: read until two readings agree (2
# seconds at most).
settled_pixel() {
  local before="" now=""
  for _ in $(seq 1 20); do
    now=$(pixel "$1" "$2" "$3")
    [ "$now" = "$before" ] && break
    before=$now
    sleep 0.05
  done
  echo "$now"
}
# Waits up to 3 seconds for a pixel to read $4.
wait_pixel() {
  for _ in $(seq 1 30); do
    [ "$(pixel "$1" "$2" "$3")" = "$4" ] && return 0
    sleep 0.05
  done
  return 1
}
# Moves the pointer onto a menu item (y $2 from the menu's frame) and
# waits until the item is drawn chosen, so the release lands on it.
onto_menu_item() {
  frame_of "$1"
  local x=$((WIDTH - 8)) plain
  plain=$(pixel "$1" "$x" "$2")
  xdotool mousemove $((X + 30)) $((Y + $2))
  for _ in $(seq 1 40); do
    [ "$(pixel "$1" "$x" "$2")" != "$plain" ] && return 0
    sleep 0.025
  done
  return 1
}
quit() {
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key --delay 20 ctrl+q
  ended
}

# Three catalogs made by the command-line companion, so the Catalogs window
# has rows to show.
export VELLUMHOARD_HOME="$work/data" HOME="$work/home"
mkdir -p "$work/data" "$work/home"
for name in "Source Code" "Resources" "Manuals"; do mkdir -p "$work/src/$name"; done
cp -r "$source_dir/engine" "$work/src/Source Code/"
cp -r "$source_dir/resources" "$work/src/Resources/"
cp -r "$source_dir/docs" "$work/src/Manuals/"
for name in "Source Code" "Resources" "Manuals"; do "$build/vellumhoard-cli" add "$work/src/$name" > /dev/null; done

# The body of the Name column (the list is sorted by it), below the rows.
body_x=206 body_y=322

start_program 3
# 1. Batch Add: Ctrl+B opens its window, the icon blinks once a second,
# Escape closes it.
xdotool windowfocus --sync "$main" 2>/dev/null || true
mark
xdotool key --delay 20 ctrl+b
wait_line "^batch add open [0-9]+$" 3 || fail "Ctrl+B did not open Batch Add"
batch=$(find_window "Batch Add")
wait_line "^batch add icon 3$" 3 && shot batch-add-window-blink "$batch" &&
  wait_line "^batch add icon 63$" 3 && echo "batch add: the icon blinks" || fail "the Batch Add icon does not blink"
shot batch-add-window "$batch"
xdotool windowfocus --sync "$batch" 2>/dev/null || true
xdotool key --delay 20 Escape
wait_line "^batch add closed$" 3 && window_gone "Batch Add" && echo "batch add: Escape closed it" ||
  fail "Escape did not close Batch Add"

# 2. Settings from the Catalogs window's menu box (x 23-61 of the title
# bar): the fourth item of its menu ("Add...", "Batch Add...", "Find...",
# "Settings").
default_colour=$(settled_pixel "$main" $body_x $body_y)
shot catalogs-window-evil-chiaroscuro "$main"
open_settings() {
  xdotool key Escape
  frame_of "$main"
  mark
  local before
  before=$(windows_now)
  xdotool mousemove $((X + 40)) $((Y + 10)) click 1
  menu=$(new_window "$before") || return 1
  frame_of "$menu"
  xdotool mousemove $((X + 40)) $((Y + 4 + 3 * 16 + 8)) click 1
  wait_line "^settings open " 3
}
open_settings || true
wait_line "^settings open " 1 || { fail "the menu box did not open the Settings window"; exit 1; }
settings=$(find_window "Vellumhoard Settings")
echo "settings: opened from the Catalogs window's menu"
# It opens centred, over the Catalogs window: moved aside, the Catalogs
# window can be seen whole.
frame_of "$main"
xdotool windowmove "$settings" "$X" $((Y + HEIGHT + 20))
wait_frame_at "$settings" "$X" $((Y + HEIGHT + 20)) || fail "the Settings window did not move aside"
frame_of "$settings"
sx=$X sy=$Y
# The popup (content 140,70 - 340,90) and "Save" (310,110 - 396,136).
px=$((sx + 6 + 160)) py=$((sy + 22 + 80))
shot settings-window "$settings"

# 3. An appearance from the popup: press on it, the menu opens below, move
# to the item and release there. Without an "Appearances" folder the popup
# lists the built-in themes: 2 "Amber CRT", 3 "Blue Jeans".
choose_appearance() {
  local item=$1 want=$2
  mark
  local before
  before=$(windows_now)
  xdotool mousemove "$px" "$py" mousedown 1
  menu=$(new_window "$before") || { xdotool mouseup 1; return 1; }
  onto_menu_item "$menu" $((4 + item * 16 + 8)) || { xdotool mouseup 1; return 1; }
  xdotool mouseup 1
  wait_line "^appearance [0-9a-f]{6} $want\$" 3
}
for theme in "3 Blue Jeans" "2 Amber CRT"; do
  read -r item name <<< "$theme"
  choose_appearance "$item" "$name" || true
  wait_line "^appearance [0-9a-f]{6} $name\$" 1 || fail "choosing $name did nothing"
  shot "catalogs-window-$(echo "$name" | tr 'A-Z ' 'a-z-')" "$main"
done
read -r _ amber _ < <(last_line "^appearance [0-9a-f]{6} Amber CRT$")
wait_pixel "$main" $body_x $body_y "$amber" || true
now=$(pixel "$main" $body_x $body_y)
[ "$now" = "$amber" ] && [ "$now" != "$default_colour" ] &&
  echo "appearance: the Catalogs window repainted at once ($default_colour -> $now)" ||
  fail "the Catalogs window shows $now, the appearance has $amber (it was $default_colour)"

# 4. A font from the font popup (content 140,10 - 290,30; item 2 "Zezid
# Ari", font 102) and the small icons tick box (140,36 - 380,54); then
# "Save" (310,110 - 396,136): the lists take both, the window closes and
# the file is written.
choose_font() {
  mark
  local before
  before=$(windows_now)
  xdotool mousemove $((sx + 6 + 215)) $((sy + 22 + 20)) mousedown 1
  menu=$(new_window "$before") || { xdotool mouseup 1; return 1; }
  onto_menu_item "$menu" $((4 + 2 * 16 + 8)) || { xdotool mouseup 1; return 1; }
  xdotool mouseup 1
  window_gone_id "$menu"
}
window_gone_id() {
  for _ in $(seq 1 80); do
    windows_now | grep -qx "$1" || return 0
    sleep 0.025
  done
  return 1
}
choose_font || fail "the font menu did not open and close"
xdotool mousemove $((sx + 6 + 150)) $((sy + 22 + 45)) click 1
shot settings-window-amber "$settings"
mark
xdotool mousemove $((sx + 6 + 353)) $((sy + 22 + 123)) click 1
wait_line "^settings saved$" || fail "Save did not save"
grep -qE "^list settings 102 small$" "$work/log" && echo "save: the Catalogs list took font 102 and small icons" ||
  fail "Save did not apply the font and small icons"
window_gone "Vellumhoard Settings" || fail "the Settings window stayed after Save"
[ -f "$work/data/Vellumhoard.stg" ] && echo "save: the settings file was written" || fail "no settings file"
shot catalogs-window-small-icons "$main"
quit || fail "Ctrl+Q did not end the program"

# 5. A second run comes back in the saved appearance.
start_program 3
wait_pixel "$main" $body_x $body_y "$amber" || true
now=$(pixel "$main" $body_x $body_y)
[ "$now" = "$amber" ] && echo "restart: the Catalogs window is drawn in Amber CRT again" ||
  fail "after a restart the Catalogs window shows $now, not $amber"
# Small icons: rows 18 pixels apart.
read -r _ _ _ y0 _ < <(last_line "^row 0 ")
read -r _ _ _ y1 _ < <(last_line "^row 1 ")
[ $((y1 - y0)) -eq 18 ] && echo "restart: the rows are small again" || fail "rows $y0 and $y1 are not 18 apart"

quit || fail "Ctrl+Q did not end the second run"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all settings and Batch Add checks passed"
