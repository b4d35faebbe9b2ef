#!/usr/bin/env bash
# The part of sdl_find.sh that runs inside Xvfb. The program runs with its
# trace on (VELLUMHOARD_TRACE): it prints what it searched for, each result
# and each export, and the script waits for those lines. Typed keys are
# sometimes lost between xdotool and the SDL back end under Xvfb: each
# typing step is checked by its trace line and tried again when it came out
# wrong.
#   sdl_find_inside.sh BUILD_DIR SCREENSHOT_DIR_OR_EMPTY
set -euo pipefail
build=$1
shots=${2:-}
source "$(dirname "$0")/probe_lib.sh"

# The content's top-left corner and size of a window (frame + 6, + 22),
# read until two readings 50 ms apart agree.
content_of() {
  local before="" now=""
  for _ in $(seq 1 40); do
    now=$(xdotool getwindowgeometry --shell "$1")
    [ "$now" = "$before" ] && break
    before=$now
    sleep 0.05
  done
  eval "$now"
  cx=$((X + 6)) cy=$((Y + 22)) cw=$((WIDTH - 12)) ch=$((HEIGHT - 28))
}
shot() { [ -n "$shots" ] && import -window "$2" "$shots/$1.png" || true; }
windows_now() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort; }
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

HOME="$work/home" VELLUMHOARD_HOME="$work/data" VELLUMHOARD_TRACE=1 "$build/vellumhoard" > "$work/log" 2>&1 &
pid=$!
wait_line "^ready$" || { fail "the program did not start"; exit 1; }
wait_line "^loaded 2$" || fail "the two catalogs did not load"
main=$(find_window "Vellumhoard")
finder=$(find_window "Vellumhoard Find")
# The Find window starts in front; its close box hides it (a click while it
# is still being placed can miss: up to three tries).
for _ in 1 2 3; do
  content_of "$finder"
  xdotool mousemove $((X + 10)) $((Y + 10)) click 1
  window_gone "Vellumhoard Find" 3 && break
done
window_gone "Vellumhoard Find" 1 || fail "the close box did not hide the Find window"

# 1. Ctrl+F shows it again; two words typed into the name box, Return.
words="beach party"
find_once() {
  xdotool key Escape
  left=$(xdotool search --onlyvisible --name "^Find\$" 2>/dev/null | head -n 1 || true)
  [ -n "$left" ] && { xdotool windowfocus --sync "$left" 2>/dev/null || true; xdotool key Return; }
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key --delay 20 ctrl+f
  finder=$(find_window "Vellumhoard Find") || return 1
  xdotool windowfocus --sync "$finder" 2>/dev/null || true
  content_of "$finder"
  # Keys typed into a window just shown can be lost: it settles first.
  sleep 0.5
  # The name box of the small panel is at (140,40)-(380,66).
  xdotool mousemove $((cx + 260)) $((cy + 53)) click 1
  xdotool key --delay 20 End
  for _ in $(seq 1 30); do xdotool key BackSpace; done
  xdotool type --delay 40 "$words"
  [ -n "$shots" ] && [ ! -f "$shots/find-window.png" ] && shot find-window "$finder"
  mark
  xdotool key --delay 20 Return
  wait_line "^find " 3 || return 1
  wait_line "^find $words\$" 1
}
tries=0
until find_once; do
  tries=$((tries + 1))
  [ "$tries" -lt 6 ] || break
  echo "find: try $tries searched for '$(last_line '^find ' | cut -d' ' -f2-)'; again" >&2
done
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
sleep 0.3
shot results-window "$results"

# The full panel of the Find window, for the pictures.
if [ -n "$shots" ]; then
  xdotool windowfocus --sync "$finder" 2>/dev/null || true
  content_of "$finder"
  xdotool mousemove $((cx + 75)) $((cy + 87)) click 1  # "More Options"
  sleep 0.5
  shot find-window-full "$finder"
  content_of "$finder"
  xdotool mousemove $((cx + 75)) $((cy + 238)) click 1  # "Less Options"
  sleep 0.3
fi

# 3. Export the results: the list menu below the rows (right click),
# "Export To Text File...", a path typed into the save dialog (short, in the
# home folder: the fewer keys, the fewer lost), Return.
target="$work/home/f"
# What a failed try left open goes: the save dialog (Escape), an alert
# about a mistyped folder (Return).
close_strays() {
  for _ in 1 2 3 4; do
    local strays=0
    for w in $(windows_now); do
      [ "$w" = "$main" ] || [ "$w" = "$finder" ] || [ "$w" = "$results" ] && continue
      strays=$((strays + 1))
      xdotool windowfocus --sync "$w" 2>/dev/null || continue
      if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Save File" ]; then xdotool key Escape; else xdotool key Return; fi
      sleep 0.3
    done
    [ "$strays" -eq 0 ] && return 0
  done
}
export_once() {
  close_strays
  xdotool windowfocus --sync "$results" 2>/dev/null || true
  content_of "$results"
  mark
  before=$(windows_now)
  xdotool mousemove $((cx + 300)) $((cy + ch - 30)) click 3
  for _ in $(seq 1 100); do
    [ "$(windows_now | wc -l)" -gt "$(echo "$before" | wc -l)" ] && break
    sleep 0.05
  done
  menu=$(comm -13 <(echo "$before") <(windows_now) | head -n 1)
  [ -n "$menu" ] || return 1
  # Menu rows are 16 pixels high inside a 4-pixel frame: "Get Info", "Show
  # In Catalog", "Show Real File", "Open Real File", a separator, then
  # "Export To Text File...".
  content_of "$menu"
  xdotool mousemove $((X + 40)) $((Y + 4 + 5 * 16 + 8)) click 1
  wait_line "^export dialog results$" 3 || return 1
  dialog=$(find_window "Save File") || return 1
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  content_of "$dialog"
  # Keys typed into a window just opened can be lost: it settles first.
  sleep 0.5
  # The name box: (80, h-90)-(w-10, h-64).
  xdotool mousemove $((cx + 200)) $((cy + ch - 77)) click 1
  sleep 0.2
  xdotool key --delay 20 End
  for _ in $(seq 1 60); do xdotool key BackSpace; done
  xdotool type --delay 150 "~/f"
  xdotool key --delay 20 Return
  wait_line "^exported [0-9]+ lines to " 5 || return 1
  wait_line "^exported [0-9]+ lines to $target\$" 1
}
tries=0
until export_once; do
  tries=$((tries + 1))
  [ "$tries" -lt 8 ] || break
  echo "export: try $tries did not export to $target ($(last_line '^exported |^export dialog' || echo 'no dialog')); again" >&2
  find "$work/home" -maxdepth 1 -type f -delete
done
cli find $words --export "$work/expected.txt" 2> /dev/null || true
if [ -s "$target" ] && cmp -s "$target" "$work/expected.txt"; then
  echo "export: the file is what the companion exports for the same search ($(tr -cd '\r' < "$target" | wc -c) lines)"
else
  fail "the exported file differs from the companion's: $(diff <(tr '\r' '\n' < "$target") <(tr '\r' '\n' < "$work/expected.txt") | head -n 10)"
fi

# 4. "Show In Catalog" from the results: the step goes here once the
# catalog browser is part of the program (open the list menu on a row, its
# second item, and check the browser's trace line for the item).

# 5. Quit.
for _ in 1 2 3 4 5; do
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key --delay 20 ctrl+q
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; pid=; break 2; }
    sleep 0.05
  done
done
[ -z "$pid" ] && echo "quit: the program ended" || fail "Ctrl+Q did not end the program"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all find checks passed"
