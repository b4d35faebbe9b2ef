#!/usr/bin/env bash
# Measures how long the program takes to end after Ctrl+Q: once right after
# a start, and once after a long session (catalogs of a big folder tree, a
# search for a common word listing hundreds of thousands of results, a
# browser open on each catalog). Prints the time from the key to the
# "quit" line of the trace and to the end of the process. Runs under Xvfb.
#   quit_measure.sh BUILD_DIR [ITEMS] [COPIES] [WORD]
# ITEMS (120000) items in a tree made by gen_tree.py, catalogued COPIES (3)
# times by the companion; the search is for WORD ("e").
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: quit_measure.sh BUILD_DIR [ITEMS] [COPIES] [WORD]" >&2; exit 2; }
build=$(cd "$1" && pwd)
items=${2:-120000} copies=${3:-3} word=${4:-e}
here=$(cd "$(dirname "$0")" && pwd)
inside=$(mktemp)
trap 'rm -f "$inside"' EXIT
cat > "$inside" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
build=$1 items=$2 copies=$3 word=$4 here=$5
source "$here/../tests/smoke/probe_lib.sh"
now() { date +%s.%N; }
took() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
cli() { VELLUMHOARD_HOME="$work/data" "$build/vellumhoard-cli" "$@"; }

mkdir -p "$work/data" "$work/home"
python3 "$here/gen_tree.py" "$work/home/tree" "$items" 7 > /dev/null

start() {
  : > "$work/log"
  from=0
  HOME="$work/home" VELLUMHOARD_HOME="$work/data" VELLUMHOARD_TRACE=1 "$build/vellumhoard" > "$work/log" 2>&1 &
  pid=$!
  wait_line "^ready$" 30 || { fail "the program did not start"; exit 1; }
  wait_line "^loaded " 120 || { fail "the catalogs did not load"; exit 1; }
  main=$(find_window "Vellumhoard")
}
# Ctrl+Q in the Catalogs window; prints the seconds to the trace's "quit"
# and to the end of the process.
quit_now() {
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main" 2>/dev/null || true
  mark
  local t_key t_quit t_end perf_pid=
  # QUIT_PERF=FILE: the end of the session recorded by perf into FILE.
  if [ -n "${QUIT_PERF:-}" ] && [ "$1" = "after the session" ]; then
    perf record -g -F 2000 -o "$QUIT_PERF" -p "$pid" > /dev/null 2>&1 & perf_pid=$!
    sleep 1
  fi
  t_key=$(now)
  xdotool key ctrl+q
  until tail -n +$((from + 1)) "$work/log" | grep -q "^quit$"; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.002
  done
  t_quit=$(now)
  while kill -0 "$pid" 2>/dev/null; do sleep 0.002; done
  t_end=$(now)
  wait "$pid" || true
  [ -n "$perf_pid" ] && wait "$perf_pid" || true
  pid=
  echo "$1: Ctrl+Q to \"quit\" $(took "$t_key" "$t_quit") s, to the end of the process $(took "$t_key" "$t_end") s"
}

start
quit_now "after a fresh start"

start
# The tree catalogued in the window: Ctrl+K, the home folder, its only
# entry, "Choose".
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key ctrl+k
dialog=$(find_window "Choose Folder") || { fail "Ctrl+K opened no choose dialog"; exit 1; }
wait_line "^dialog volumes [0-9]+$" || fail "the volume list was not shown"
xdotool windowfocus --sync "$dialog"
xdotool key Down Return
wait_line "^dialog folder $work/home [0-9]+$" || fail "Return did not open the home folder"
xdotool key Down
content_of "$dialog"
mark
xdotool mousemove $((cx + cw - 73)) $((cy + ch - 20)) click 1
wait_line "^catalogued tree$" 600 || { fail "the tree was not catalogued"; exit 1; }
# More copies by the companion, which the window follows.
for n in $(seq 2 "$copies"); do cli add "$work/home/tree" --rename > /dev/null; done
wait_line "^rows $copies$" 30 || fail "the companion's catalogs did not show"
# A search for a common word in every catalog.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key --delay 20 ctrl+f
find_window "Vellumhoard Find" > /dev/null
xdotool type --delay 40 "$word"
mark
xdotool key --delay 20 Return
wait_line "^results shown$" 120 || { fail "the search did not end"; exit 1; }
found=$(last_line "^found ")
# The results window stands over the Catalogs window: Escape hides it (the
# results stay).
results=$(find_window "Search Results: [0-9]+ items.*")
xdotool windowfocus --sync "$results" 2>/dev/null || true
xdotool key --delay 20 Escape
window_gone "Search Results: [0-9]+ items.*" 5 || fail "Escape did not hide the results"
# A browser on each catalog: a double click on its row.
for row in $(seq 0 $((copies - 1))); do
  read -r _ _ rx ry _ < <(last_line "^row $row ")
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  content_of "$main"
  mark
  before=$(windows_now)
  xdotool mousemove $((cx + rx)) $((cy + ry)) click --repeat 2 --delay 60 1
  wait_line "^browser open " 20 || fail "no browser opened on row $row"
  # Out of the way of the next row.
  browser=$(new_window "$before") && xdotool windowmove "$browser" $((500 + 60 * row)) $((300 + 40 * row)) || true
done
rss=$(grep -E "^VmRSS" /proc/$pid/status | tr -s ' ')
echo "session: $copies catalogs of $items items, $found, $copies browsers, $rss"
quit_now "after the session"
exit $((failures > 0))
INNER
chmod +x "$inside"
xvfb-run -a -s "-screen 0 1280x800x24" "$inside" "$build" "$items" "$copies" "$word" "$here"
