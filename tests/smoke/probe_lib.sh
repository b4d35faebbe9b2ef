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
    if tail -n +$((from + 1)) "$work/log" | grep -qE "$1"; then return 0; fi
    sleep 0.025
  done
  return 1
}
# Later waits count only the lines that come from now on.
mark() { from=$(wc -l < "$work/log"); }
# The last output line matching a pattern.
last_line() { grep -E "$1" "$work/log" | tail -n 1; }

# Waits up to 10 seconds for a visible window with this exact name; prints
# its id.
find_window() {
  for _ in $(seq 1 400); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.025
  done
  echo "no window named '$1'" >&2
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
