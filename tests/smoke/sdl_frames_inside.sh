#!/usr/bin/env bash
# The part of sdl_frames.sh that runs inside Xvfb. Every wait polls with a
# time limit.
#   sdl_frames_inside.sh BUILD_DIR [WINDOW_MANAGER]
set -euo pipefail
build=$1
manager=${2:-}
source "$(dirname "$0")/probe_lib.sh"
mkdir -p "$work/data" "$work/home"
screen_height=800

if [ -n "$manager" ]; then
  HOME="$work/home" "$manager" --sm-disable > "$work/manager.log" 2>&1 &
  manager_pid=$!
  # The manager is up once it names itself on the root window.
  for _ in $(seq 1 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.025
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "FAIL: $manager did not start" >&2; exit 1; }
fi

HOME="$work/home" VELLUMHOARD_HOME="$work/data" VELLUMHOARD_TRACE=1 "$build/vellumhoard" > "$work/log" 2>&1 &
pid=$!
main=$(find_window "Vellumhoard")
finder=$(find_window "Vellumhoard Find")
# Escape hides the Find window, which starts in front.
xdotool windowfocus --sync "$finder"
xdotool key --delay 20 Escape
window_gone "Vellumhoard Find" 5 || fail "the Find window stayed"
xdotool windowraise "$main"

# Waits up to 5 seconds until the window's frame (X, Y, WIDTH, HEIGHT as
# frame_of reads them) satisfies a test.
wait_frame() {
  for _ in $(seq 1 100); do
    frame_of "$main"
    eval "$1" && return 0
    sleep 0.05
  done
  return 1
}

# 1. The right edge dragged 120 pixels right: wider by as much, in place.
frame_of "$main"
x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
xdotool mousemove $((x0 + w0 - 2)) $((y0 + h0 / 2)) mousedown 1 \
  mousemove $((x0 + w0 + 50)) $((y0 + h0 / 2)) mousemove $((x0 + w0 + 118)) $((y0 + h0 / 2)) mouseup 1
if wait_frame '[ "$WIDTH" -ne "$w0" ]' && [ "$WIDTH" -eq $((w0 + 120)) ] && [ "$X" -eq "$x0" ] && [ "$Y" -eq "$y0" ] &&
  [ "$HEIGHT" -eq "$h0" ]; then
  echo "frames: the right edge resizes the window in place"
else
  fail "the right edge: $X,$Y ${WIDTH}x$HEIGHT, from $x0,$y0 ${w0}x$h0"
fi

# 2. The bottom edge dragged to the top of the screen: the window keeps its
# place and shrinks to its least height.
frame_of "$main"
x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
xdotool mousemove $((x0 + w0 / 2)) $((y0 + h0 - 2)) mousedown 1 \
  mousemove $((x0 + w0 / 2)) $((y0 + h0 / 2)) mousemove $((x0 + w0 / 2)) 0 mouseup 1
if wait_frame '[ "$HEIGHT" -ne "$h0" ] || [ "$Y" -ne "$y0" ]' && [ "$Y" -eq "$y0" ] && [ "$X" -eq "$x0" ] &&
  [ "$HEIGHT" -lt "$h0" ]; then
  echo "frames: the bottom edge resizes the window in place"
else
  fail "the bottom edge: $X,$Y ${WIDTH}x$HEIGHT, from $x0,$y0 ${w0}x$h0"
fi

# 3. The title bar, pressed at its lowest row, dragged to the top of the
# screen (and on, as far as the pointer goes): the window moves up and
# stops with its title bar whole on the screen.
frame_of "$main"
x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
xdotool mousemove $((x0 + w0 / 2)) $((y0 + 20)) mousedown 1 \
  mousemove $((x0 + w0 / 2)) $((y0 / 2)) mousemove $((x0 + w0 / 2)) 0 mouseup 1
if wait_frame '[ "$Y" -ne "$y0" ]' && [ "$Y" -ge 0 ] && [ "$Y" -le $((screen_height - 22)) ] &&
  [ "$Y" -lt "$y0" ] && [ "$WIDTH" -eq "$w0" ] && [ "$HEIGHT" -eq "$h0" ]; then
  echo "frames: the title bar dragged above the screen stays on it"
else
  fail "the title bar: $X,$Y ${WIDTH}x$HEIGHT, from $x0,$y0 ${w0}x$h0"
fi

# 4. The window still answers at its new place: Ctrl+Q ends the program.
xdotool windowfocus --sync "$main"
xdotool key --delay 20 ctrl+q
ended || fail "Ctrl+Q did not end the program"
[ -n "${manager_pid:-}" ] && { kill "$manager_pid" 2>/dev/null || true; }
[ "$failures" -eq 0 ] || exit 1
echo "sdl_frames${manager:+ under $manager}: all passed"
