# Shared by the scripts that drive a program under Xvfb with xdotool: a
# work folder removed at the end (with the program, when still running),
# failures counted, and waits that poll with a time limit instead of
# sleeping a fixed time. Source it after setting `build`.
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  echo "--- the program said:" >&2
  sed 's/^/  /' "$work/log" >&2 || true
  failures=$((failures + 1))
}

# Waits up to $2 seconds (10 by default) for a line of the program's output
# ($work/log) matching a pattern, counting only lines after line $from.
from=0
wait_line() {
  local limit=$(( ${2:-10} * 40 ))
  for _ in $(seq 1 "$limit"); do
    # grep reads to the end (no -q): under pipefail, a grep that stopped at
    # the first match could end tail with SIGPIPE and hide the match.
    if tail -n +$((from + 1)) "$work/log" | grep -E "$1" > /dev/null; then return 0; fi
    sleep 0.025
  done
  return 1
}
# Puts keysyms on spare key codes of the server's keyboard map for the whole
# run, as a layout with those keys would have them. `xdotool type` of a
# character the map lacks remaps a key for a moment and puts it back; a busy
# program reads the map when it handles the change, possibly after it was
# put back, and sees another character.
map_keysyms() {
  local code=249
  for sym in "$@"; do
    xmodmap -e "keycode $code = $sym" || fail "xmodmap could not map $sym"
    code=$((code + 1))
  done
}
# Later waits count only the lines that come from now on.
mark() { from=$(wc -l < "$work/log"); }
# The last output line matching a pattern.
last_line() { grep -E "$1" "$work/log" | tail -n 1; }

# Waits up to $2 seconds (30 by default: a first start on a machine busy
# with other tests may take that long) for a visible window with this exact
# name; prints its id. When none comes, says what the program printed and
# which windows there are.
find_window() {
  for _ in $(seq 1 $(( ${2:-30} * 40 ))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.025
  done
  echo "no window named '$1'; the visible windows:" >&2
  for w in $(xdotool search --onlyvisible --name "" 2>/dev/null || true); do
    echo "  $w '$(xdotool getwindowname "$w" 2>/dev/null || true)'" >&2
  done
  echo "--- the program said:" >&2
  sed 's/^/  /' "$work/log" >&2 || true
  return 1
}

# Waits up to $2 seconds (10 by default) until no visible window has this name.
window_gone() {
  for _ in $(seq 1 $(( ${2:-10} * 40 ))); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.025
  done
  return 1
}

# Waits up to 10 seconds for the program to show exactly this many windows.
wait_windows() {
  for _ in $(seq 1 400); do
    n=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l || true)
    [ "$n" -eq "$1" ] && return 0
    sleep 0.025
  done
  return 1
}

# The frame of a window (X, Y, WIDTH, HEIGHT), once it stays where it is: a
# window just shown may still be moving to its place, so the geometry is
# read until two readings 50 ms apart agree (2 seconds at most).
frame_of() {
  local before="" now=""
  for _ in $(seq 1 40); do
    now=$(xdotool getwindowgeometry --shell "$1")
    [ "$now" = "$before" ] && break
    before=$now
    sleep 0.05
  done
  eval "$now"
}
# Starts the program with its trace on, in $work/home with the data folder
# $work/data, waits
# until it is ready and, when $1 is given, has loaded that many catalogs;
# finds its two windows ($main, $finder) and hides the Find window, which
# starts in front, by its close box. The log starts afresh.
start_program() {
  : > "$work/log"
  from=0
  HOME="$work/home" VELLUMHOARD_HOME="$work/data" VELLUMHOARD_TRACE=1 "$build/vellumhoard" > "$work/log" 2>&1 &
  pid=$!
  wait_line "^ready$" || { fail "the program did not start"; exit 1; }
  if [ -n "${1:-}" ]; then wait_line "^loaded $1$" || fail "the $1 catalog(s) did not load"; fi
  main=$(find_window "Vellumhoard")
  finder=$(find_window "Vellumhoard Find")
  frame_of "$finder"
  xdotool mousemove $((X + 10)) $((Y + 10)) click 1
  window_gone "Vellumhoard Find" 4 || fail "the close box did not hide the Find window"
}
# The content's top-left corner and size of a window: the frame's, 6 right
# and 22 down (cx, cy, cw, ch).
content_of() {
  frame_of "$1"
  cx=$((X + 6)) cy=$((Y + 22)) cw=$((WIDTH - 12)) ch=$((HEIGHT - 28))
}
# Waits up to 2 seconds until a window's frame stands at X $2, Y $3.
wait_frame_at() {
  for _ in $(seq 1 80); do
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$X $Y" = "$2 $3" ] && return 0
    sleep 0.025
  done
  return 1
}
# Waits up to 2 seconds until a window's frame is no longer $2 high.
wait_height_changed() {
  for _ in $(seq 1 80); do
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$HEIGHT" != "$2" ] && return 0
    sleep 0.025
  done
  return 1
}
# A picture (import's arguments after $1) into the file $1 once what it
# shows holds still: pictures are taken until two in a row agree (2 seconds
# at most), so what was just asked for is drawn.
picture() {
  local out=$1 previous="$work/picture-previous.ppm" now="$work/picture-now.ppm"
  shift
  rm -f "$previous"
  for _ in $(seq 1 40); do
    import "$@" "ppm:$now" 2> /dev/null || return 0
    [ -f "$previous" ] && cmp -s "$previous" "$now" && break
    mv "$now" "$previous"
    sleep 0.05
  done
  [ -f "$now" ] || now=$previous
  convert "$now" "$out" 2> /dev/null || true
}
# A picture of one window into the screenshot folder ($shots), when given.
shot() { [ -n "${shots:-}" ] && picture "$shots/$1.png" -window "$2" || true; }
# The program's visible windows, sorted.
windows_now() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort || true; }
# Waits up to 5 seconds for a window of the program not among $1; prints it.
new_window() {
  for _ in $(seq 1 200); do
    w=$(comm -13 <(echo "$1") <(windows_now) | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.025
  done
  return 1
}
# Waits up to 15 seconds for the program to end.
ended() {
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; pid=; return 0; }
    sleep 0.05
  done
  return 1
}
