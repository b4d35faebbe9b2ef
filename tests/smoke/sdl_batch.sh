#!/usr/bin/env bash
# Batch Add end to end under Xvfb with real disks: disk images mounted
# under /media in a private mount namespace stand in for a USB stick, so
# the program sees them appear in its mount table, catalogues and ejects
# them. Needs root (or a user namespace) and loop devices; without them it
# says so and is skipped (exit 77).
#   sdl_batch.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
export ASAN_OPTIONS=detect_leaks=0
inside="$(cd "$(dirname "$0")" && pwd)/sdl_batch_inside.sh"

if ! unshare -m --propagation private true 2>/dev/null || ! command -v mke2fs > /dev/null ||
   [ ! -e /dev/loop-control ]; then
  echo "no private mount namespace or loop devices here: skipped"
  exit 77
fi
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" unshare -m --propagation private "$inside" "$build"
