#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's artwork from its SVG sources into the PNG files that
# are committed next to them: the icon in every hicolor size, the splash image
# and the about box's logo. Run it after changing an SVG; the build itself only
# uses the committed PNG files. Needs rsvg-convert (Debian package librsvg2-bin)
# and the DejaVu fonts (fonts-dejavu-core).
set -euo pipefail
cd "$(dirname "$0")/../data"

if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "rsvg-convert is missing: install the package librsvg2-bin" >&2
  exit 1
fi

icon=icons/hicolor/scalable/apps/pictrove.svg
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "icons/hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$icon" -o "icons/hicolor/${size}x${size}/apps/pictrove.png"
done
rsvg-convert images/splash.svg -o images/splash.png
rsvg-convert images/logo.svg -o images/logo.png
echo "Artwork rendered."
