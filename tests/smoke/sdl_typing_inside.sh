#!/usr/bin/env bash
# The part of sdl_typing.sh that runs inside Xvfb. The program runs with
# its trace on (VELLUMHOARD_TRACE): it prints its rows, what it searched for
# and how many items it found, and the script waits for those lines.
#   sdl_typing_inside.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$1
shots=${2:-}
source "$(dirname "$0")/probe_lib.sh"

cli() { VELLUMHOARD_HOME="$work/data" "$build/vellumhoard-cli" "$@"; }

# Two catalogs made by the companion: names in Cyrillic, Japanese and
# Latin letters, and a catalog named "Фото".
words_dir="$work/src/Слова"
mkdir -p "$words_dir" "$work/src/Фото" "$work/data" "$work/home"
for f in "привет мир.txt" "ПРИВЕТ.doc" "privet.txt" "мир.txt" "猫 1.jpg" "黒い猫.png" "dog.png" \
         "Ελληνικά σημειώσεις.txt" "ملف عربي.pdf" "Łódź 2023.jpg" "日本語の名前.txt"; do
  printf 'bytes of %s' "$f" > "$words_dir/$f"
done
printf 'a picture' > "$work/src/Фото/a.jpg"
cli add "$words_dir" > /dev/null
cli add "$work/src/Фото" > /dev/null
[ "$(ls "$work/data/Catalogs" | wc -l)" -eq 2 ] || { fail "the companion did not make two catalogs"; exit 1; }

# The letters typed are keys of this layout.
map_keysyms Cyrillic_pe Cyrillic_er Cyrillic_i Cyrillic_ve Cyrillic_ie Cyrillic_te U732B

start_program 2

# 1. Rename "Фото" to "Фото 2003" by editing its name: the list menu of its
# row (right click), "Rename Item...", End, " 2003", Return.
xdotool windowfocus --sync "$main" 2>/dev/null || true
row=$(last_line "^row [0-9]+ [0-9]+ [0-9]+ Фото\$")
[ -n "$row" ] || { fail "no row for Фото"; exit 1; }
read -r _ _ rx ry _ <<< "$row"
content_of "$main"
mark
before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort)
xdotool mousemove $((cx + rx)) $((cy + ry)) click 3
menu=
for _ in $(seq 1 200); do
  menu=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort) | head -n 1)
  [ -n "$menu" ] && break
  sleep 0.05
done
[ -n "$menu" ] || { fail "no list menu for the row"; exit 1; }
# Menu rows are 16 pixels high inside a 4-pixel frame; the fourth row
# (after "Add...", "Find..." and a separator) is "Rename Item...".
content_of "$menu"
xdotool mousemove $((X + 40)) $((Y + 4 + 3 * 16 + 8)) click 1
wait_line "^rename dialog Фото\$" || fail "Rename Item did not open for Фото"
find_window "Rename Item" > /dev/null || exit 1
xdotool key --delay 20 End
xdotool type --delay 40 " 2003"
xdotool key --delay 20 Return
window_gone "Rename Item" || fail "Rename Item stayed"
wait_line "^row [0-9]+ [0-9]+ [0-9]+ Фото 2003\$" 3 || fail "the row was not renamed to Фото 2003"
[ -f "$work/data/Catalogs/Фото 2003" ] && [ ! -e "$work/data/Catalogs/Фото" ] &&
  echo "rename: Фото is now Фото 2003, row and file" || fail "the catalog file was not renamed: $(ls "$work/data/Catalogs")"

# 2. Words typed into Find (the name box has the keys and its text is
# selected whenever the window comes forward), Return: the program finds
# as many items as the companion.
find_typed() {
  local words=$1
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key --delay 20 ctrl+f
  find_window "Vellumhoard Find" > /dev/null || { fail "Ctrl+F did not show the Find window"; return; }
  mark
  xdotool type --delay 40 "$words"
  xdotool key --delay 20 Return
  wait_line "^find " 5 || { fail "Return did not search for '$words'"; return; }
  wait_line "^find $words\$" 1 || { fail "the search was for '$(last_line '^find ' | cut -d' ' -f2-)', not '$words'"; return; }
  wait_line "^found [0-9]+ in " 5 || { fail "the search for '$words' did not end"; return; }
  local found expected
  found=$(tail -n +$((from + 1)) "$work/log" | grep -E "^found [0-9]+ in " | head -n 1 | awk '{print $2}')
  expected=$(cli find "$words" 2> /dev/null | wc -l)
  if [ "$expected" -gt 0 ] && [ "$found" = "$expected" ]; then
    echo "find: '$words' found the $found items the companion finds"
  else
    fail "'$words' found $found items, the companion $expected"
  fi
}
find_typed "привет"
find_typed "猫"

# 3. A text of two lines pasted into the name box: the words stay apart.
printf 'alpha\nbeta' | xclip -selection clipboard
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --delay 20 ctrl+f
find_window "Vellumhoard Find" > /dev/null || fail "Ctrl+F did not show the Find window"
mark
xdotool key --delay 20 ctrl+v Return
wait_line "^find " 5 || fail "Return did not search after the paste"
wait_line "^find alpha beta\$" 1 || fail "the pasted words were '$(last_line '^find ' | cut -d' ' -f2-)'"
[ "$failures" -eq 0 ] && echo "paste: the two lines arrived as 'alpha beta'"

# 4. With a folder for pictures: the results of "." (every name with an
# extension), names in five scripts.
if [ -n "$shots" ]; then
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key --delay 20 ctrl+f
  find_window "Vellumhoard Find" > /dev/null || fail "Ctrl+F did not show the Find window"
  mark
  xdotool key --delay 20 ctrl+a
  xdotool type --delay 40 "."
  xdotool key --delay 20 Return
  wait_line "^results shown$" 5 || fail "the results of '.' were not shown"
  results=$(find_window "Search Results: [0-9]+ items") || exit 1
  xdotool windowfocus --sync "$results" 2>/dev/null || true
  xdotool key --delay 20 Down
  shot results-scripts "$results"
  xdotool key --delay 20 ctrl+w
  window_gone "Search Results: [0-9]+ items" || fail "the results stayed"
  find_window "Vellumhoard Find" > /dev/null && xdotool key --delay 20 Escape
fi

# 5. The browser of "Слова": its window carries the name as itself for the
# window system, both the UTF-8 title window managers read and the older
# WM_NAME that pagers and tools read (xdotool finds windows by it).
xdotool windowfocus --sync "$main" 2>/dev/null || true
mark
xdotool key --delay 20 Home Return
wait_line "^browser open Слова$" 5 || fail "the browser of Слова did not open"
if browser=$(find_window "Слова" 5); then
  LC_ALL=C.UTF-8 xprop -id "$browser" WM_NAME | grep -q '"Слова"' && echo "title: the browser's WM_NAME is Слова" ||
    fail "the browser's WM_NAME is $(xprop -id "$browser" WM_NAME)"
  shot browser-scripts "$browser"
else
  fail "no window is named Слова"
fi
[ -n "$shots" ] && echo "pictures: results-scripts.png and browser-scripts.png in $shots"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
