#!/usr/bin/env bash
# Measures how the program starts with many catalogs: the time from start
# to a usable Catalogs window, how long the catalogs take to load behind it,
# how fast the program answers a key meanwhile, and its memory. Runs under
# Xvfb.
#   startup_measure.sh BUILD_DIR DATA_FOLDER     (make it with vh_make_catalogs)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: startup_measure.sh BUILD_DIR DATA_FOLDER" >&2; exit 2; }
build=$(cd "$1" && pwd)
data=$(cd "$2" && pwd) || { echo "startup_measure: no data folder $2" >&2; exit 2; }
inside=$(mktemp)
trap 'rm -f "$inside"' EXIT
cat > "$inside" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
trap 'echo "startup_measure: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
build=$1 data=$2
log=$(mktemp)
# Seconds between two readings of now.
took() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
now() { date +%s.%N; }
rss() { grep -E "^(VmRSS|RssAnon|RssFile)" /proc/$pid/status | tr -s ' ' | tr '\n' ' '; }
t0=$(now)
VELLUMHOARD_HOME="$data" VELLUMHOARD_TRACE=1 "$build/vellumhoard" > "$log" 2>&1 & pid=$!
until grep -q "^ready$" "$log"; do sleep 0.005; done
t_ready=$(now)
rss_ready=$(rss)
rows_ready=$(grep -c "^rows " "$log" || true)
# A key while the catalogs load: Escape hides the Find window.
until xdotool search --onlyvisible --name "^Vellumhoard Find$" > /dev/null 2>&1; do sleep 0.005; done
t_key=$(now)
xdotool key Escape
while xdotool search --onlyvisible --name "^Vellumhoard Find$" > /dev/null 2>&1; do sleep 0.005; done
t_answered=$(now)
# No "rows" line yet when the list was still empty.
loaded_then=$(grep -E "^rows " "$log" | tail -n 1 || true)
until grep -q "^loaded " "$log"; do sleep 0.01; done
t_loaded=$(now)
sleep 0.2
rss_loaded=$(rss)
echo "window up and ready:      $(took "$t0" "$t_ready") s (RSS then: $rss_ready)"
echo "Escape answered in:       $(took "$t_key" "$t_answered") s, with the list at '${loaded_then:-rows 0}' of $(grep '^loaded' "$log")"
echo "all catalogs loaded:      $(took "$t0" "$t_loaded") s"
echo "memory once loaded:       $rss_loaded"
kill "$pid"
INNER
chmod +x "$inside"
xvfb-run -a -s "-screen 0 1280x800x24" "$inside" "$build" "$data"
