#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the one-line SPDX licence header at the top of every source file that
# lacks it: C++ sources, shell, CMake and Python scripts, bash completions and
# manual pages. A file that has the line already is left as it is, so the
# script can be run again whenever files are added.
#
#   tools/spdx-headers.sh [--check] [FOLDER]
#
# FOLDER defaults to this source tree; in a git checkout only tracked files
# are looked at. With --check nothing is changed: the files without the
# header are listed and the status is 1 when there are any.
set -euo pipefail

readonly ID="SPDX-License-Identifier: GPL-3.0-or-later"

check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi
cd "${1:-$(dirname "$0")/..}"

list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z
  else
    find . \( -name .git -o -path './build*' \) -prune -o -type f -print0 | sed -z 's|^\./||'
  fi
}

has_shebang() {
  [ "$(head -c 2 -- "$1" | tr -d '\0')" = "#!" ]
}

# The header line in the comment form of the file's language; empty for a
# file that is not a source file.
header_for() {
  case "$1" in
    *.cpp | *.h | *.h.in) echo "// $ID" ;;
    *.sh | *.bash | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt) echo "# $ID" ;;
    *.[1-8]) echo ".\\\" $ID" ;;
    *) if has_shebang "$1"; then echo "# $ID"; fi ;;
  esac
}

missing=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] && [ ! -L "$file" ] || continue
  line=$(header_for "$file")
  [ -n "$line" ] || continue
  [[ $(head -n 3 -- "$file") == *"$ID"* ]] && continue
  missing=$((missing + 1))
  if $check; then
    echo "$file"
    continue
  fi
  # The header goes below a "#!" line, which has to stay first.
  scratch=$(mktemp)
  if has_shebang "$file"; then
    { printf '%s\n' "$(head -n 1 -- "$file")" "$line"; tail -n +2 -- "$file"; } >"$scratch"
  else
    { echo "$line"; cat -- "$file"; } >"$scratch"
  fi
  # Written back in place, so the file keeps its mode.
  cat "$scratch" >"$file"
  rm -f "$scratch"
done < <(list_files)

if $check && [ "$missing" -gt 0 ]; then
  echo "$missing file(s) lack the line \"$ID\": run tools/spdx-headers.sh" >&2
  exit 1
fi
exit 0
