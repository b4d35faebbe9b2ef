#!/usr/bin/env bash
# The part of sdl_input.sh that runs inside Xvfb. Each check starts
# input_probe with one scenario, drives it with xdotool and waits (polling,
# with a time limit) for the lines the probe prints.
#   sdl_input_inside.sh BUILD_DIR SCREENSHOT_DIR_OR_EMPTY
set -euo pipefail
build=$1
shots=${2:-}
probe="$build/input_probe"
source "$(dirname "$0")/probe_lib.sh"

start() {
  : > "$work/log"
  from=0
  "$probe" "$1" > "$work/log" 2>&1 & pid=$!
}

stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# The content's top-left corner on the screen: the frame's, 6 right and 22
# down.
content_origin() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  cx=$((X + 6)) cy=$((Y + 22))
}

# 1. A click during a long chain of deferred completions is handled at once.
start chain
win=$(find_window "Probe Chain")
wait_line "chain running" || fail "the chain did not start"
content_origin "$win"
xdotool mousemove $((cx + 100)) $((cy + 30))
wait_line "chain under way" || fail "the chain did not get under way"
t0=$(date +%s%N)
xdotool click 1
if wait_line "cancel handled"; then
  handled=$(grep -oE "cancel handled at [0-9]+" "$work/log" | grep -oE "[0-9]+$")
  latency=$(((handled - t0) / 1000000))
  echo "chain: Cancel handled ${latency} ms after the click ($(grep -oE '(during|after) the chain' "$work/log"))"
  grep -q "during the chain" "$work/log" || fail "Cancel was handled only after the chain ended"
  [ "$latency" -lt 100 ] || fail "Cancel took ${latency} ms (limit 100 ms)"
else
  fail "Cancel was never handled"
fi
stop

# 2. A right-press on a label opens its menu; dragging to the item and
# releasing there chooses it; another window then answers clicks.
start press
labels=$(find_window "Probe Label")
other=$(find_window "Probe Other")
wait_line "^ready" || fail "the press probe did not start"
content_origin "$labels"
xdotool mousemove $((cx + 20)) $((cy + 20)) mousedown 3
if wait_windows 3; then
  for step in 3 6 9 12; do xdotool mousemove $((cx + 24)) $((cy + 20 + step)); done
  [ -n "$shots" ] && import -window root -crop 420x220+60+60 "$shots/label-menu.png"
  xdotool mouseup 3
  if wait_line "clipboard: Copy me"; then
    echo "press: the menu item was chosen by press-drag-release"
  else
    fail "press-drag-release on the menu item chose nothing"
  fi
else
  xdotool mouseup 3
  fail "no menu opened at the right-press"
fi
content_origin "$other"
xdotool mousemove $((cx + 100)) $((cy + 50)) click 1
wait_line "other pressed" || fail "the other window ignored a click after the menu"
grep -q "other pressed" "$work/log" && echo "press: the other window answers clicks afterwards"
stop

# 3. Typed characters follow the keyboard layout, through SDL's text input.
start text
win=$(find_window "Probe Text")
wait_line "^ready" || fail "the text probe did not start"
content_origin "$win"
xdotool mousemove $((cx + 50)) $((cy + 50))
# ü, Ω and the dead acute are keys of this layout; each character is seen
# before the next key goes.
map_keysyms udiaeresis Greek_OMEGA dead_acute
xdotool key shift+1 shift+slash a KP_7 dead_acute e
wait_line "char 233$" || fail "a dead acute then e did not give character 233"
xdotool key udiaeresis
wait_line "char 252$" || fail "ü did not give character 252"
mark
xdotool key Greek_OMEGA
wait_line "^typed 937$" || fail "Ω (not in Windows-1252) did not arrive as its code point"
xdotool key Return
wait_line "key 113 char 13" || fail "Return did not arrive"
check_char() {  # key code, character, what
  grep -qE "^key $1 char $2\$" "$work/log" || fail "$3 did not give character $2"
}
check_char 49 33 "Shift+1"
check_char 105 63 "Shift+/"
check_char 65 97 "a"
check_char 23 55 "keypad 7"
check_char 69 233 "a dead acute then e"
grep -qE "char (937|169)\$" "$work/log" && fail "Ω came as a Windows-1252 character"
grep -q "^beep" "$work/log" && fail "a character was refused with a beep"
echo "text: $(grep -cE '^key' "$work/log") key-downs: $(grep -oE 'char [0-9]+' "$work/log" | tr '\n' ' ')"
stop

# 4. Leaving the window ends the hover.
start hover
win=$(find_window "Probe Hover")
wait_line "^ready" || fail "the hover probe did not start"
content_origin "$win"
xdotool mousemove $((cx + 50)) $((cy + 50))
wait_line "^enter" || fail "no enter when the pointer came in"
xdotool mousemove 900 700
wait_line "^leave" || fail "the hover stayed when the pointer left the window"
grep -q "^leave" "$work/log" && echo "hover: entering and leaving the window are both seen"
stop

# 5. Resizing by the grip lays the content out while the mouse moves.
start resize
win=$(find_window "Probe Resize")
wait_line "^ready" || fail "the resize probe did not start"
eval "$(xdotool getwindowgeometry --shell "$win")"
x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
xdotool mousemove $((x0 + w0 - 5)) $((y0 + h0 - 5)) mousedown 1
for k in 1 2 3 4; do xdotool mousemove $((x0 + w0 - 5 + k * 10)) $((y0 + h0 - 5 + k * 8)); done
if wait_line "laid out 240 x 132"; then
  eval "$(xdotool getwindowgeometry --shell "$win")"
  echo "resize: content laid out at 240 x 132 before the release; the window is ${WIDTH}x${HEIGHT}"
  [ "$WIDTH" -eq $((w0 + 40)) ] || fail "the window is ${WIDTH} wide while resizing, not $((w0 + 40))"
else
  fail "the content was not laid out while the grip moved"
fi
xdotool mouseup 1
if [ -n "$shots" ]; then
  # The window-menu box's menu, opened at the pointer.
  xdotool mousemove $((x0 + 40)) $((y0 + 10)) click 1
  wait_windows 2 || true
  xdotool mousemove $((x0 + 70)) $((y0 + 40))
  picture "$shots/frame-boxes-grip-menu.png" -window root -crop 360x260+40+40
fi
stop

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all input checks passed"
