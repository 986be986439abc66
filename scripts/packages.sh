#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The one list of Debian packages Pictrove needs to build, run and test.
# Installs only what is missing; runs apt-get update only when something is.
set -euo pipefail

# To build the programs, and the Debian package (dpkg-shlibdeps of dpkg-dev
# and file work out its dependencies).
BUILD=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools
  libzip-dev zlib1g-dev libarchive-dev libturbojpeg0-dev libjpeg62-turbo-dev libgif-dev
  libuchardet-dev libunarr-dev libdeflate-dev
  dpkg-dev file
)
# To run them: image formats beyond Qt's built-in ones, the window's platform
# plug-ins, a font, and xdg-user-dir to find the Pictures folder.
RUN=(
  qt6-image-formats-plugins qt6-qpa-plugins fonts-dejavu-core xdg-user-dirs
)
# To run the tests and benchmarks.
TEST=(
  googletest libgtest-dev libgmock-dev
  python3 python3-pil
  desktop-file-utils appstream dbus-daemon man-db
)
PACKAGES=("${BUILD[@]}" "${RUN[@]}" "${TEST[@]}")

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "Packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
