#!/usr/bin/env bash
# Pictures of the program as a user sees it, into a folder: the Catalogs
# window with a few catalogs, the choose dialog of "Add...", the
# "Replace?" question and the Cataloging window during a scan. (Rename Item
# comes from the end-to-end test, sdl_app.sh, given a folder.) Runs the program under Xvfb in a
# data folder of its own.
#   app_screenshots.sh BUILD_DIR SCREENSHOT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
shots=$(mkdir -p "$2" && cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
inside=$(mktemp)
trap 'rm -f "$inside"' EXIT
cat > "$inside" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
build=$1 shots=$2 source_dir=$3
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
find_window() {
  for _ in $(seq 1 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  echo "no window named '$1'" >&2
  return 1
}
wait_line() {
  for _ in $(seq 1 400); do grep -qE "$1" "$work/log" && return 0; sleep 0.05; done
  echo "the program never said '$1'" >&2
  return 1
}
# A few catalogs made by the command-line companion, with real names.
export VELLUMHOARD_HOME="$work/data" HOME="$work/home"
mkdir -p "$work/data" "$work/home"
for name in "Source Code" "Fonts" "Manuals"; do mkdir -p "$work/src/$name"; done
cp -r "$source_dir/engine" "$source_dir/services" "$work/src/Source Code/"
cp -r "$source_dir/resources" "$work/src/Fonts/"
cp -r "$source_dir/docs" "$work/src/Manuals/"
for name in "Source Code" "Fonts" "Manuals"; do "$build/vellumhoard-cli" add "$work/src/$name" > /dev/null; done
mkdir -p "$work/home/Photos"
# A folder of 300,000 files, so that its scan lasts long enough to be seen.
python3 -c '
import os, sys
for d in range(1, 3001):
    folder = os.path.join(sys.argv[1], "box%d" % d)
    os.makedirs(folder)
    for f in range(1, 101):
        open(os.path.join(folder, "photo%d.jpg" % f), "w").close()
' "$work/home/Archive"
ln -s "$work/src/Fonts" "$work/home/Fonts"
: > "$work/home/Photos/beach.jpg"
"$build/vellumhoard-cli" add "$work/home/Photos" > /dev/null

VELLUMHOARD_TRACE=1 "$build/vellumhoard" > "$work/log" 2>&1 & pid=$!
wait_line "^loaded 4$"
main=$(find_window "Vellumhoard")
finder=$(find_window "Vellumhoard Find")
xdotool windowfocus --sync "$finder"
xdotool key Escape
sleep 0.5
import -window "$main" "$shots/catalogs-window.png"
# The choose dialog, opened with Ctrl+K, inside the home folder.
xdotool windowfocus --sync "$main"
xdotool key ctrl+k
dialog=$(find_window "Choose Folder")
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool key Down Return
sleep 0.8
xdotool key Down
sleep 0.3
import -window "$dialog" "$shots/choose-dialog.png"
# "Fonts" (a link to a folder catalogued already) asks "Replace?".
xdotool key Down Down
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + 6 + WIDTH - 12 - 73)) $((Y + 22 + HEIGHT - 28 - 20)) click 1
ask=$(find_window "Replace\\?")
sleep 0.3
import -window "$ask" "$shots/replace-alert.png"
# "Cancel", then "Archive": the Cataloging window during its scan.
xdotool windowfocus --sync "$ask"
xdotool key Escape
xdotool windowfocus --sync "$main"
xdotool key ctrl+k
dialog=$(find_window "Choose Folder")
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool key Down
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + 6 + WIDTH - 12 - 73)) $((Y + 22 + HEIGHT - 28 - 20)) click 1
cataloging=$(find_window "Cataloging")
sleep 0.7
import -window "$cataloging" "$shots/cataloging-window.png" || echo "the scan ended before its picture" >&2
echo "pictures written to $shots"
kill "$pid"; pid=
INNER
chmod +x "$inside"
timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" "$inside" "$build" "$shots" "$source_dir"
