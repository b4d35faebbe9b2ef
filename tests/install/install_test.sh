#!/usr/bin/env bash
# Installs the built programs into a temporary staging folder, as
# `make install DESTDIR=...` does, and checks what lands where: both
# programs, the desktop entry (valid, naming the program and its icon) and
# the icon; then that the installed companion runs and finds its data folder
# under XDG_DATA_HOME when its own folder is not writable.
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
chmod 755 "$stage"
trap 'chmod -R u+w "$stage"; rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr > /dev/null
fail() { echo "install_test: $*" >&2; exit 1; }
for f in usr/bin/vellumhoard usr/bin/vellumhoard-cli; do
  [ -x "$stage/$f" ] || fail "$f missing or not executable"
done
desktop="$stage/usr/share/applications/vellumhoard.desktop"
[ -f "$desktop" ] || fail "desktop entry missing"
grep -qx 'Exec=vellumhoard' "$desktop" || fail "desktop entry does not start vellumhoard"
grep -qx 'Icon=vellumhoard' "$desktop" || fail "desktop entry names another icon"
grep -qx 'Type=Application' "$desktop" || fail "desktop entry is not an application"
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$desktop"; fi
[ -f "$stage/usr/share/icons/hicolor/scalable/apps/vellumhoard.svg" ] || fail "icon missing"
# The installed companion keeps its data in XDG_DATA_HOME when it cannot
# write beside itself (as for a normal user under /usr/bin).
chmod a-w "$stage/usr/bin"
data="$(mktemp -d)"
trap 'chmod -R u+w "$stage"; rm -rf "$stage" "$data"' EXIT
mkdir -p "$data/tree/sub"
echo hi > "$data/tree/sub/file.txt"
if [ "$(id -u)" -eq 0 ]; then
  # root may write anywhere; an unprivileged user shows the real case.
  chown -R nobody "$data"
  run=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$data" XDG_DATA_HOME="$data/xdg")
else
  run=(env HOME="$data" XDG_DATA_HOME="$data/xdg")
fi
"${run[@]}" "$stage/usr/bin/vellumhoard-cli" add "$data/tree" > /dev/null 2>&1 || fail "installed companion could not add"
[ -f "$data/xdg/Vellumhoard/Catalogs/tree" ] || fail "catalog not in \$XDG_DATA_HOME/Vellumhoard/Catalogs"
"${run[@]}" "$stage/usr/bin/vellumhoard-cli" find file | grep -q 'sub/file.txt' || fail "installed companion cannot find"
echo "install_test: passed"
