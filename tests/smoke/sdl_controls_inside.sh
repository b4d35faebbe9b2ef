#!/usr/bin/env bash
# The part of sdl_controls.sh that runs inside Xvfb. Every wait polls with a
# time limit; nothing sleeps for a fixed time.
#   sdl_controls_inside.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  echo "--- the probe said:" >&2
  sed 's/^/  /' "$work/log" >&2 || true
  failures=$((failures + 1))
}

# Waits up to 10 seconds for a line of the probe matching a pattern.
wait_line() {
  for _ in $(seq 1 400); do
    if grep -qE "$1" "$work/log"; then return 0; fi
    sleep 0.025
  done
  return 1
}

# Waits up to 10 seconds for the probe to show this many windows.
wait_windows() {
  for _ in $(seq 1 400); do
    n=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l || true)
    [ "$n" -eq "$1" ] && return 0
    sleep 0.025
  done
  return 1
}

find_window() {
  for _ in $(seq 1 400); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.025
  done
  echo "no window named '$1'" >&2
  return 1
}

"$build/controls_probe" > "$work/log" 2>&1 & pid=$!
win=$(find_window "Probe Controls")
wait_line "^ready" || fail "the probe did not start"
# The content's top-left: the frame's, 6 right and 22 down.
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((X + 6)) cy=$((Y + 22))

# 1. Typing into the text box: a capital and "!" need Shift, "é" is not
# ASCII; every one arrives as the character the layout typed.
xdotool mousemove $((cx + 100)) $((cy + 23)) click 1
xdotool type "Ab!"
wait_line "^text 41 62 21$" || fail "typing 'Ab!' did not give 41 62 21"
xdotool type "é"
if wait_line "^text 41 62 21 e9$"; then
  echo "text: 'Ab!é' typed into the text box arrived as 41 62 21 e9"
else
  fail "typing 'é' did not give e9"
fi

# 2. Press on the popup menu button, drag to the third item, release.
xdotool mousemove $((cx + 60)) $((cy + 70)) mousedown 1
if wait_windows 2; then
  # The menu opens below the button (content y 80): a 4-pixel frame, rows
  # of 16 pixels; the third row's middle.
  item_y=$((cy + 80 + 4 + 2 * 16 + 8))
  for y in $((cy + 84)) $((cy + 100)) $item_y; do xdotool mousemove $((cx + 60)) "$y"; done
  xdotool mouseup 1
  if wait_line "^chosen 2 command 70$"; then
    echo "popup: 'Gamma' chosen by press-drag-release"
  else
    fail "press-drag-release on the popup menu chose nothing"
  fi
else
  xdotool mouseup 1
  fail "no menu opened at the press on the popup menu button"
fi

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all controls checks passed"
