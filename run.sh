#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Pictrove and starts it on FOLDER.
# Without a display it runs the command-line scan instead.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/packages.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the two programs: the tests are built by ./test.sh.
cmake --build "$BUILD_DIR" -j "$(nproc)" --target pictrove pictrove-cli

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/pictrove" "$@"
fi

folder=${1:-}
if [ -z "$folder" ]; then
  folder=$(xdg-user-dir PICTURES 2>/dev/null || true)
  # xdg-user-dir answers the home folder itself when no Pictures folder is set.
  [ -n "$folder" ] && [ "$folder" != "$HOME" ] || folder="$HOME/Pictures"
  if [ ! -d "$folder" ]; then
    echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), and there is no Pictures folder ($folder) to scan."
    echo "Pictrove is built. To scan a folder of archives: ./run.sh FOLDER"
    exit 0
  fi
fi
echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): running 'pictrove-cli scan $folder' instead."
exec "$BUILD_DIR/pictrove-cli" scan "$folder"
