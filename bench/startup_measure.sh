#!/usr/bin/env bash
# Measures how the program starts with many catalogs: the time from start
# to a usable Catalogs window, how long the catalogs take to load behind it,
# how fast the program answers a key meanwhile, and its memory. Runs under
# Xvfb.
#   startup_measure.sh BUILD_DIR DATA_FOLDER     (make it with vh_make_catalogs)
set -euo pipefail
build=$(cd "$1" && pwd)
data=$(cd "$2" && pwd)
inside=$(mktemp)
trap 'rm -f "$inside"' EXIT
cat > "$inside" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
build=$1 data=$2
log=$(mktemp)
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
loaded_then=$(grep -E "^rows " "$log" | tail -n 1)
until grep -q "^loaded " "$log"; do sleep 0.01; done
t_loaded=$(now)
sleep 0.2
rss_loaded=$(rss)
echo "window up and ready:      $(echo "$t_ready - $t0" | bc) s (RSS then: $rss_ready)"
echo "Escape answered in:       $(echo "$t_answered - $t_key" | bc) s, with the list at '$loaded_then' of $(grep '^loaded' "$log")"
echo "all catalogs loaded:      $(echo "$t_loaded - $t0" | bc) s"
echo "memory once loaded:       $rss_loaded"
kill "$pid"
INNER
chmod +x "$inside"
xvfb-run -a -s "-screen 0 1280x800x24" "$inside" "$build" "$data"
