#!/usr/bin/env bash
# The part of sdl_browse.sh that runs inside Xvfb. The program runs with
# its trace on (VELLUMHOARD_TRACE) and prints, among others, the browser's
# rows with where to click them ("brow INDEX X Y NAME"), the folder it shows
# ("browser folder ITEM COUNT") and what Get Info shows; the script waits
# for those lines, every wait polling with a time limit.
#   sdl_browse_inside.sh BUILD_DIR SCREENSHOT_DIR_OR_EMPTY
set -euo pipefail
build=$1
shots=${2:-}
source "$(dirname "$0")/probe_lib.sh"

# A right click on the list's first row, then a click on item $1 of the
# menu it opens (0 is the first); `menu` holds the menu's window, and stays
# empty, with nothing clicked, when no menu came within 5 seconds. `before`
# holds the program's windows before the right click.
choose_from_row_menu() {
  read -r _ _ bx by _ < <(last_line "^brow 0 ")
  content_of "$browser"
  before=$(windows_now)
  mark
  xdotool mousemove $((cx + bx)) $((cy + by)) click 3
  menu=
  for _ in $(seq 1 100); do
    menu=$(comm -13 <(echo "$before") <(windows_now) | head -n 1)
    [ -n "$menu" ] && break
    sleep 0.05
  done
  [ -n "$menu" ] || return 0
  content_of "$menu"
  xdotool mousemove $((X + 40)) $((Y + 4 + $1 * 16 + 8)) click 1
}

# A catalog made by the command-line companion in a fresh data folder:
# three folders of 24 pictures (img N holds N bytes) and a note.
src="$work/src/Holiday Photos"
for d in 1 2 3; do
  mkdir -p "$src/day$d"
  for f in $(seq 1 24); do head -c "$f" /dev/zero > "$src/day$d/img$f.jpg"; done
done
echo "a note" > "$src/notes.txt"
mkdir -p "$work/data" "$work/home"
export VELLUMHOARD_HOME="$work/data" HOME="$work/home"
"$build/vellumhoard-cli" add "$src" > /dev/null || { fail "the companion could not add the folder"; exit 1; }
day2_entries=$("$build/vellumhoard-cli" show "Holiday Photos" day2 | wc -l)
root_entries=$("$build/vellumhoard-cli" show "Holiday Photos" | wc -l)

VELLUMHOARD_TRACE=1 "$build/vellumhoard" > "$work/log" 2>&1 &
pid=$!
wait_line "^ready$" || { fail "the program did not start"; exit 1; }
main=$(find_window "Vellumhoard")
finder=$(find_window "Vellumhoard Find")
content_of "$finder"
xdotool mousemove $((X + 10)) $((Y + 10)) click 1
window_gone "Vellumhoard Find" 3 || true
wait_line "^row 0 [0-9]+ [0-9]+ Holiday Photos$" || { fail "the catalog made by the companion is not listed"; exit 1; }

# 1. A double click on the row opens the browser at the catalog's root.
read -r _ _ rx ry _ < <(last_line "^row 0 ")
content_of "$main"
xdotool mousemove $((cx + rx)) $((cy + ry)) click --repeat 2 --delay 60 1
wait_line "^browser open Holiday Photos$" 3 || true
wait_line "^browser folder 0 $root_entries$" ||
  fail "the browser did not show the root's $root_entries entries: $(last_line '^browser folder')"
browser=$(find_window "Holiday Photos") || { fail "no browser window"; exit 1; }
echo "open: the browser shows the root's $root_entries entries"

# 2. A click on the folder "day3" in the tree shows it; a double click on
# the folder "day2" in the list opens it.
read -r _ nx ny _ < <(last_line "^bnode [0-9]+ [0-9]+ day3$")
content_of "$browser"
mark
xdotool mousemove $((cx + nx)) $((cy + ny)) click 1
wait_line "^browser folder [0-9]+ $day2_entries$" 3 && echo "tree: a click on day3 shows its entries" ||
  fail "the tree did not show day3"
xdotool mousemove $((cx + 47)) $((cy + 14)) click 1
wait_line "^browser folder 0 $root_entries$" || fail "Back did not go up from day3"

read -r _ _ bx by _ < <(last_line "^brow [0-9]+ [0-9]+ [0-9]+ day2$")
content_of "$browser"
mark
xdotool mousemove $((cx + bx)) $((cy + by)) click --repeat 2 --delay 60 1
wait_line "^browser folder [0-9]+ $day2_entries$" 3 &&
  echo "folder: day2 shows its $day2_entries entries, as the companion lists them" || fail "day2 did not open"
shot catalog-browser "$browser"

# 3. Typing filters the list: "img1" leaves img1 and img10-img19.
mark
xdotool type --delay 40 "img1"
wait_line "^browser rows 11$" 3 && echo "filter: typing img1 leaves 11 rows" || fail "typing did not filter the list"
grep -qE "^browser filter shown$" "$work/log" || fail "the filter box never showed"
shot catalog-browser-filter "$browser"

# 3b. Cutting the whole filter text hides the box and brings every row
# back; pasting it into a new filter filters again.
mark
xdotool key --delay 40 ctrl+a ctrl+x
wait_line "^browser filter hidden$" 3 && wait_line "^browser rows $day2_entries$" 1 &&
  echo "cut: the emptied filter box went, every row is back" || fail "cutting the filter text did not show every row"
mark
xdotool type --delay 40 "q"
wait_line "^browser rows 0$" 3 || fail "typing q did not filter the list"
mark
xdotool key --delay 40 ctrl+a ctrl+v
wait_line "^browser rows 11$" 3 && echo "paste: the pasted img1 leaves 11 rows" || fail "pasting did not filter the list"

# 4. Get Info from the list menu of the first row (a right click): the
# first item of the menu.
choose_from_row_menu 0
[ -n "$menu" ] && wait_line "^info File Info img1.jpg 1 \(1\) n/a$" 3 &&
  echo "info: Get Info shows img1.jpg, 1 byte, no items" || fail "Get Info did not open"
info=$(find_window "File Info") || fail "no Get Info window"
[ -n "${info:-}" ] && shot item-info-window "$info"

# 5. "Show Real File" from the list menu: the catalog is of a folder, and
# no mounted disk is named after it, so an alert names the missing disk;
# its "OK" closes it.
choose_from_row_menu 1
[ -n "$menu" ] && wait_line "^real item alert Cannot find a volume/disk named “Holiday Photos”\.$" 3 &&
  echo "real file: the missing disk is named in an alert" || fail "no alert for the missing disk"
alert=$(comm -13 <(echo "$before") <(windows_now) | head -n 1)
if [ -n "$alert" ]; then
  # "OK" stands at the alert's bottom right.
  content_of "$alert"
  xdotool mousemove $((X + WIDTH - 53)) $((Y + HEIGHT - 23)) click 1
  for _ in $(seq 1 40); do windows_now | grep -qx "$alert" || break; sleep 0.05; done
  windows_now | grep -qx "$alert" && fail "OK did not close the alert"
fi

# 6. "Back" goes up to the root; Escape in the filter box (clicked, since
# the right click gave the list the focus) hides it.
content_of "$browser"
mark
xdotool mousemove $((cx + 47)) $((cy + 14)) click 1
wait_line "^browser folder 0 $root_entries$" && echo "back: the root again" || fail "Back did not go up"
xdotool windowfocus --sync "$browser" 2>/dev/null || true
content_of "$browser"
xdotool mousemove $((cx + 300)) $((cy + ch - 17)) click 1
mark
xdotool key Escape
wait_line "^browser filter hidden$" 2 && wait_line "^browser rows $root_entries$" 1 &&
  echo "escape: the filter box went, every row is back" || fail "Escape did not hide the filter box"

# 7. Ctrl+Q ends the program.
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --delay 20 ctrl+q
for _ in $(seq 1 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then fail "Ctrl+Q did not end the program"; else wait "$pid" || true; pid=; fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all browser checks passed"
