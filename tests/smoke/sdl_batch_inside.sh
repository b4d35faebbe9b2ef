#!/usr/bin/env bash
# The part of sdl_batch.sh that runs inside Xvfb and the private mount
# namespace. The program runs with its trace on (VELLUMHOARD_TRACE); the
# script waits for its lines and watches the mount table.
#   sdl_batch_inside.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/probe_lib.sh"

mounted() { grep -q " $1 " /proc/self/mountinfo; }
# A disk image with a label and a few files, mounted where the desktop
# mounts USB sticks.
make_disk() {
  local label=$1
  mkdir -p "$work/content/$label/Pictures"
  for f in 1 2 3; do echo "$label $f" > "$work/content/$label/Pictures/img$f.jpg"; done
  echo notes > "$work/content/$label/notes.txt"
  truncate -s 4M "$work/$label.img"
  mke2fs -q -t ext2 -L "$label" -d "$work/content/$label" "$work/$label.img"
}
# A disk of 3,000 folders, long enough to scan that it can be taken out
# during its scan.
make_big_disk() {
  local label=$1
  python3 -c '
import os, sys
for d in range(3000):
    p = os.path.join(sys.argv[1], "box%d" % d)
    os.makedirs(p)
    for f in range(5): open(os.path.join(p, "f%d.txt" % f), "w").close()
' "$work/content/$label"
  truncate -s 64M "$work/$label.img"
  mke2fs -q -t ext2 -N 20000 -L "$label" -d "$work/content/$label" "$work/$label.img"
}
insert() {
  mkdir -p "/media/vhtest/$1"
  mount -o loop "$work/$1.img" "/media/vhtest/$1" || { echo "cannot mount a disk image: skipped"; exit 77; }
}
# The CPU time the program used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

make_disk ALREADYIN
make_disk PHOTOS2026
make_disk NEXTDISK
make_big_disk BIGDISK
insert ALREADYIN

export VELLUMHOARD_HOME="$work/data" HOME="$work/home"
mkdir -p "$work/data" "$work/home"
VELLUMHOARD_TRACE=1 "$build/vellumhoard" > "$work/log" 2>&1 &
pid=$!
wait_line "^ready$" || { fail "the program did not start"; exit 1; }
main=$(find_window "Vellumhoard")
finder=$(find_window "Vellumhoard Find")
eval "$(xdotool getwindowgeometry --shell "$finder")"
xdotool mousemove $((X + 10)) $((Y + 10)) click 1
window_gone "Vellumhoard Find" 3 || true

# 1. Ctrl+B opens Batch Add.
xdotool windowfocus --sync "$main" 2>/dev/null || true
mark
xdotool key --delay 20 ctrl+b
wait_line "^batch add open [0-9]+$" 3 || { fail "Ctrl+B did not open Batch Add"; exit 1; }
batch=$(find_window "Batch Add")

# 2. Waiting costs next to nothing: the program's CPU time over 5 blinks
# of its icon, one a second.
mark
before=$(cpu_ticks)
blinks() { tail -n +$((from + 1)) "$work/log" | grep -cE "^batch add icon [0-9]+$" || true; }
for _ in $(seq 1 400); do [ "$(blinks)" -ge 5 ] && break; sleep 0.025; done
used=$(( $(cpu_ticks) - before ))
[ "$(blinks)" -ge 5 ] || fail "the icon blinked $(blinks) times in 10 seconds"
echo "batch add: $used clock ticks of CPU ($(getconf CLK_TCK) a second) over 5 blinks of waiting"
[ "$used" -le 25 ] || fail "waiting used $used clock ticks over 5 blinks"
grep -q "^cataloging ALREADYIN" "$work/log" && fail "a disk already in was catalogued"

# 3. A disk goes in: it is catalogued and ejected (unmounted).
mark
insert PHOTOS2026
wait_line "^batch add disk PHOTOS2026$" 4 || fail "the new disk was not noticed"
wait_line "^catalogued PHOTOS2026$" 15 || fail "the new disk was not catalogued"
[ -f "$work/data/Catalogs/PHOTOS2026" ] && echo "batch add: the disk was catalogued" || fail "no catalog file"
for _ in $(seq 1 200); do mounted /media/vhtest/PHOTOS2026 || break; sleep 0.05; done
mounted /media/vhtest/PHOTOS2026 && fail "the disk was not ejected" || echo "batch add: the disk was ejected"
mounted /media/vhtest/ALREADYIN && echo "batch add: the disk already in stayed" || fail "the disk already in was ejected"
"$build/vellumhoard-cli" show PHOTOS2026 Pictures > "$work/show" 2>&1 || true
grep -q "img3.jpg" "$work/show" && echo "batch add: the catalog holds the disk's files" ||
  fail "the catalog lacks the disk's files: $(cat "$work/show")"

# 4. A disk taken out during its scan: nothing of it is kept, and the next
# disk still goes.
mark
insert BIGDISK
wait_line "^cataloging BIGDISK$" 4 || fail "the big disk was not noticed"
umount -l /media/vhtest/BIGDISK
wait_line "^(not catalogued|catalogued BIGDISK)$" 30 || fail "the job on the disk taken out never ended"
if grep -q "^catalogued BIGDISK$" "$work/log"; then
  fail "the disk taken out was catalogued (or its scan ended before it was taken out)"
else
  echo "batch add: the job on the disk taken out ended without a catalog"
fi
[ -e "$work/data/Catalogs/BIGDISK" ] && fail "a catalog file of the disk taken out was kept"
[ "$(ls -A "$work/data/Catalogs" | grep -v '^\.' | sort | tr '\n' ' ')" = "PHOTOS2026 " ] ||
  fail "the catalogs folder holds: $(ls -A "$work/data/Catalogs")"
# Its error alert is left open: it stops nothing (a key meant for it could
# reach the Batch Add window and end Batch Add).
alert=$(xdotool search --onlyvisible --name "^Error\$" 2>/dev/null | head -n 1 || true)
[ -n "$alert" ] && echo "batch add: an error alert was shown" || fail "no error alert for the disk taken out"
mark
insert NEXTDISK
wait_line "^catalogued NEXTDISK$" 15 && echo "batch add: the next disk still went" || fail "the next disk was not catalogued"

# 5. Escape closes it; the program quits.
xdotool windowfocus --sync "$batch" 2>/dev/null || true
xdotool key --delay 20 Escape
wait_line "^batch add closed$" 3 || fail "Escape did not close Batch Add"
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --delay 20 ctrl+q
for _ in $(seq 1 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then
  fail "Ctrl+Q did not end the program"
else
  # It ends cleanly, also with an eject just done (no abort at exit).
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] && echo "quit: the program ended cleanly" || fail "the program ended with status $status"
fi
umount /media/vhtest/ALREADYIN 2>/dev/null || true

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all Batch Add checks passed"
