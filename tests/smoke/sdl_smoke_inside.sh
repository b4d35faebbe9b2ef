#!/usr/bin/env bash
# The part of the SDL smoke test that runs inside Xvfb (see sdl_smoke.sh).
#   sdl_smoke_inside.sh BUILD_DIR SCREENSHOT_DIR_OR_EMPTY
set -euo pipefail
build=$1
shots=${2:-}

# Waits for a window with this exact name; prints its id.
find_window() {
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  echo "no window named '$1'; the windows there are:" >&2
  for w in $(xdotool search --name . 2>/dev/null); do
    echo "  $w '$(xdotool getwindowname "$w" 2>/dev/null)' $(xwininfo -id "$w" 2>/dev/null | grep 'Map State')" >&2
  done
  return 1
}
# Waits for a process to end; fails when it does not within 15 seconds.
ended() {
  for _ in $(seq 1 150); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.1
  done
  echo "process $1 did not end" >&2
  kill "$1" || true
  return 1
}

# The program in an empty data folder of its own.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
VELLUMHOARD_HOME="$home" "$build/vellumhoard" & pid=$!
main=$(find_window "Vellumhoard")
finder=$(find_window "Vellumhoard Find")
# Escape hides the Find window, which starts in front with the keys.
active() {
  for _ in $(seq 1 200); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.025
  done
  echo "window $1 never got the keyboard focus" >&2
  return 1
}
active "$finder"
xdotool key Escape
for _ in $(seq 1 100); do
  [ -z "$(xdotool search --onlyvisible --name '^Vellumhoard Find$' 2>/dev/null)" ] && break
  sleep 0.05
done
# Dragging the title bar moves the window by as much as the pointer.
eval "$(xdotool getwindowgeometry --shell "$main")"
x0=$X y0=$Y
xdotool mousemove $((x0 + 200)) $((y0 + 10)) mousedown 1
for k in $(seq 1 10); do xdotool mousemove $((x0 + 200 + k * 10)) $((y0 + 10 + k * 5)); sleep 0.03; done
xdotool mouseup 1
# The window where the pointer took it (2 seconds at most).
for _ in $(seq 1 80); do
  eval "$(xdotool getwindowgeometry --shell "$main")"
  [ "$X $Y" = "$((x0 + 100)) $((y0 + 50))" ] && break
  sleep 0.025
done
if [ "$X" -ne $((x0 + 100)) ] || [ "$Y" -ne $((y0 + 50)) ]; then
  echo "the Catalogs window went from $x0,$y0 to $X,$Y instead of $((x0 + 100)),$((y0 + 50))" >&2
  exit 1
fi
echo "Catalogs window: moved by dragging its title bar"
xdotool key ctrl+q
ended "$pid"
[ -f "$home/Vellumhoard.stg" ] || { echo "quitting wrote no settings file" >&2; exit 1; }
echo "Catalogs window: Ctrl+Q ended the program and saved the settings"

"$build/alert_demo" & pid=$!
alert=$(find_window "Error")
active "$alert"
if [ -n "$shots" ]; then
  # Once drawn: pictures until two in a row agree.
  for _ in $(seq 1 40); do
    import -window "$alert" "ppm:$home/now.ppm"
    [ -f "$home/before.ppm" ] && cmp -s "$home/before.ppm" "$home/now.ppm" && break
    mv "$home/now.ppm" "$home/before.ppm"
    sleep 0.05
  done
  convert "$home/now.ppm" "$shots/error-alert.png" 2> /dev/null || convert "$home/before.ppm" "$shots/error-alert.png"
fi
xdotool key Return
ended "$pid"
echo "Error alert: Return chose OK, alert closed"
