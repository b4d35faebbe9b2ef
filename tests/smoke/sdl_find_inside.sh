#!/usr/bin/env bash
# The part of sdl_find.sh that runs inside Xvfb. The program runs with its
# trace on (VELLUMHOARD_TRACE): it prints what it searched for, each result
# and each export, and the script waits for those lines.
#   sdl_find_inside.sh BUILD_DIR SCREENSHOT_DIR_OR_EMPTY
set -euo pipefail
build=$1
shots=${2:-}
source "$(dirname "$0")/probe_lib.sh"

cli() { VELLUMHOARD_HOME="$work/data" "$build/vellumhoard-cli" "$@"; }

# Two folders catalogued by the companion into a fresh data folder.
mkdir -p "$work/src/Summer Trip/day one" "$work/src/Work Disk/letters" "$work/data" "$work/out" "$work/home"
for f in "beach party.jpg" "party on the beach.png" "notes.txt" "day one/beach walk party.mov" \
  "day one/sunset.jpg"; do
  printf 'some bytes of %s' "$f" > "$work/src/Summer Trip/$f"
done
mkdir -p "$work/src/Summer Trip/beach party album"
for f in "letters/party invitation beach.doc" "report.txt" "Beach Party Budget.xls"; do
  printf 'work %s' "$f" > "$work/src/Work Disk/$f"
done
cli add "$work/src/Summer Trip" > /dev/null
cli add "$work/src/Work Disk" > /dev/null
[ "$(ls "$work/data/Catalogs" | wc -l)" -eq 2 ] || { fail "the companion did not make two catalogs"; exit 1; }

start_program 2

# 1. Ctrl+F shows it again with the name box ready for typing; two words,
# Return.
words="beach party"
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --delay 20 ctrl+f
finder=$(find_window "Vellumhoard Find") || { fail "Ctrl+F did not show the Find window"; exit 1; }
xdotool type --delay 40 "$words"
[ -n "$shots" ] && shot find-window "$finder"
mark
xdotool key --delay 20 Return
wait_line "^find " 3 || fail "Return did not search"
wait_line "^find $words\$" 1 || fail "the search was for '$(last_line '^find ' | cut -d' ' -f2-)'"
wait_line "^results shown$" 5 || fail "the results window did not show"
results=$(find_window "Search Results: [0-9]+ items?") || { fail "no results window"; exit 1; }

# 2. The results list the items the companion finds.
tail -n +$((from + 1)) "$work/log" | grep -E "^result [0-9]+ " | sed -E 's/^result [0-9]+ //' | sort > "$work/listed"
cli find $words 2> /dev/null | cut -f1,2 | sort > "$work/expected"
if [ -s "$work/expected" ] && diff "$work/expected" "$work/listed" > "$work/diff"; then
  echo "find: the results window lists the $(wc -l < "$work/listed") items the companion finds"
else
  fail "the results differ from the companion's find: $(cat "$work/diff")"
fi
title=$(xdotool getwindowname "$results")
[ "$title" = "Search Results: $(wc -l < "$work/expected") items" ] && echo "find: titled '$title'" ||
  fail "the results window is titled '$title'"

# A click on the first row shows its path above the list.
content_of "$results"
xdotool mousemove $((cx + 150)) $((cy + 43 + 20 + 17)) click 1
shot results-window "$results"

# The full panel of the Find window, for the pictures.
if [ -n "$shots" ]; then
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key --delay 20 ctrl+f
  finder=$(find_window "Vellumhoard Find")
  content_of "$finder"
  xdotool mousemove $((cx + 75)) $((cy + 87)) click 1  # "More Options"
  wait_height_changed "$finder" "$HEIGHT" || fail "More Options did not grow the Find window"
  shot find-window-full "$finder"
  content_of "$finder"
  xdotool mousemove $((cx + 75)) $((cy + 238)) click 1  # "Less Options"
  wait_height_changed "$finder" "$HEIGHT" || fail "Less Options did not shrink the Find window"
  content_of "$finder"
  xdotool mousemove $((X + 10)) $((Y + 10)) click 1  # the close box hides it
  window_gone "Vellumhoard Find" 3 || fail "the close box did not hide the Find window"
fi

# Opens the results' list menu with a right click at a point of the list,
# and chooses its item number $3 (0 first). Menu rows are 16 pixels high
# inside a 4-pixel frame: "Get Info", "Show In Catalog", "Show Real File",
# "Open Real File", a separator, "Export To Text File...".
results_menu() {
  content_of "$results"
  local before
  before=$(windows_now)
  xdotool mousemove $((cx + $1)) $((cy + $2)) click 3
  for _ in $(seq 1 100); do
    [ "$(windows_now | wc -l)" -gt "$(echo "$before" | wc -l)" ] && break
    sleep 0.05
  done
  menu=$(comm -13 <(echo "$before") <(windows_now) | head -n 1)
  [ -n "$menu" ] || return 1
  content_of "$menu"
  xdotool mousemove $((X + 40)) $((Y + 4 + $3 * 16 + 8)) click 1
}

# 3. Export the results: the list menu below the rows, "Export To Text
# File...", a path typed into the save dialog's name box (which has the
# keys as the dialog opens), Return.
target="$work/home/f"
mark
results_menu 300 $((ch - 30)) 5 || fail "no list menu below the rows"
wait_line "^export dialog results$" 3 || fail "no save dialog for the results"
dialog=$(find_window "Save File") || { fail "no save dialog"; exit 1; }
xdotool key --delay 20 End
for _ in $(seq 1 60); do xdotool key BackSpace; done
xdotool type --delay 40 "~/f"
xdotool key --delay 20 Return
wait_line "^exported [0-9]+ lines to " 5 || fail "nothing was exported"
wait_line "^exported [0-9]+ lines to $target\$" 1 || fail "the export went to $(last_line '^exported ')"
cli find $words --export "$work/expected.txt" 2> /dev/null || true
if [ -s "$target" ] && cmp -s "$target" "$work/expected.txt"; then
  echo "export: the file is what the companion exports for the same search ($(wc -l < "$target") lines)"
else
  fail "the exported file differs from the companion's: $(diff "$target" "$work/expected.txt" | head -n 10)"
fi
# One line per item for every Linux tool: each ends with a line feed, and
# no carriage return is left.
exported_lines=$(last_line '^exported ' | awk '{print $2}')
[ "$(wc -l < "$target")" = "$exported_lines" ] || fail "the export has $(wc -l < "$target") lines for $exported_lines items"
[ "$(tr -cd '\r' < "$target" | wc -c)" = 0 ] || fail "the export holds carriage returns"
# --cr gives the older form: the same lines ended by carriage returns.
cli find $words --export "$work/expected-cr.txt" --cr 2> /dev/null || true
cmp -s <(tr '\n' '\r' < "$target") "$work/expected-cr.txt" || fail "the companion's --cr export is not the same lines ended by carriage returns"

# 3b. Export into a pipe that no program reads from: the program says so
# at once (an "Error" alert naming the pipe) instead of waiting for a
# reader, and goes on answering.
mkfifo "$work/home/pipe"
mark
# The first export's dialog goes on a later turn: it is gone first. Then
# the results window comes to the front (a click on its title), as the
# Find window may have come up over it when the first dialog went.
window_gone "Save File" 5 || fail "the first save dialog stayed"
content_of "$results"
xdotool mousemove $((X + WIDTH / 2)) $((Y + 10)) click 1
for _ in $(seq 1 200); do
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$results" ] && break
  sleep 0.025
done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$results" ] || fail "a click on its title did not bring the results forward"
results_menu 300 $((ch - 30)) 5 || fail "no list menu below the rows"
wait_line "^export dialog results$" 3 || fail "no second save dialog for the results"
dialog=$(find_window "Save File") || { fail "no save dialog"; exit 1; }
xdotool key --delay 20 End
for _ in $(seq 1 60); do xdotool key BackSpace; done
xdotool type --delay 40 "~/pipe"
xdotool key --delay 20 Return
# The pipe exists: the dialog asks "Replace?" first.
if replace=$(find_window "Replace"); then
  content_of "$replace"
  xdotool mousemove $((X + WIDTH - 45)) $((Y + HEIGHT - 20)) click 1
fi
if error=$(find_window "Error"); then
  echo "export into a pipe with no reader: reported at once"
  shot export-pipe-error "$error"
  content_of "$error"
  xdotool mousemove $((X + WIDTH - 45)) $((Y + HEIGHT - 20)) click 1
  window_gone "Error" 3 || fail "the error alert did not close"
else
  fail "no error alert for a pipe nobody reads from"
fi
if tail -n +$((from + 1)) "$work/log" | grep -qaE "^exported [0-9]+ lines to .*pipe"; then
  fail "something was exported into the pipe"
fi

# 4. "Show In Catalog" from the list menu of the first row: the browser of
# the result's catalog opens with the result selected.
mark
results_menu 150 $((43 + 20 + 17)) 1 || fail "no list menu on the first row"
wait_line "^browser open " 3 || fail "Show In Catalog opened no browser"
wait_line "^browser selected " 2 || fail "the browser selected nothing"
catalog=$(last_line "^browser open " | cut -d' ' -f3-)
selected=$(last_line "^browser selected " | cut -d' ' -f3-)
# A result line reads "CATALOG<tab>PATH"; the selected name ends a path of
# that catalog.
if grep -qP "^\Q$catalog\E\t(.*/)?\Q$selected\E/?$" "$work/listed"; then
  echo "show in catalog: $catalog opened with $selected selected"
  browser=$(find_window "$catalog") && shot browser-show-in-catalog "$browser" || fail "no browser window named $catalog"
else
  fail "the browser of $catalog selected $selected, which is no result of it"
fi

# 5. Quit.
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --delay 20 ctrl+q
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; pid=; break; }
  sleep 0.05
done
[ -z "$pid" ] && echo "quit: the program ended" || fail "Ctrl+Q did not end the program"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all find checks passed"
