#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the performance table: every kind of work the program does, timed
# against a reference in the same run (medians of round-robin runs, with CPU
# time and peak memory), with the ratios. Builds the programs, the corpora it
# lacks and installs the reference tools first.
#   bench/perf/run.sh [--quick]
# --quick runs fewer rounds and leaves out the 200,000-archive scan.
# Environment:
#   CORPUS      the benchmark corpus (default /work/benchcorpus); its archives/
#               are made by shared/bench/make_corpus.py (MAKE_CORPUS) when
#               missing, its tiny/ trees by make_tiny_tree.py (TINY overrides)
#   BUILD_DIR   the build folder (default build; Release or RelWithDebInfo)
#   RUNS        rounds of every comparison, in place of the usual counts
#   SCRATCH     where the unpacked output goes (default inside CORPUS, so that
#               the archives can be hard-linked)
# Other work on the machine disturbs wall times more than CPU times: the load
# average is printed at the start and the end; `nice -n -5` helps.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE=$(cd "$HERE/../.." && pwd)
CORPUS=${CORPUS:-/work/benchcorpus}
TINY=${TINY:-$CORPUS/tiny}
MAKE_CORPUS=${MAKE_CORPUS:-/work/shared/bench/make_corpus.py}
BUILD_DIR=${BUILD_DIR:-$SOURCE/build}
QUICK=()
case "${1:-}" in
  --quick) QUICK=(--quick) ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

source "$HERE/../common.sh"
# The corpus generator needs Pillow: the system's own python3 has it.
ensure_tools 7zz=7zip bsdtar=libarchive-tools jpeginfo=jpeginfo /usr/bin/time=time taskset=util-linux
# The system's own python3, which Debian's Pillow serves.
PYTHON=/usr/bin/python3

if [ ! -f "$CORPUS/archives/MANIFEST.tsv" ]; then
  # Pillow has no command of its own for ensure_tools to look for.
  "$PYTHON" -c "import PIL" 2>/dev/null || ensure_tools no-pillow=python3-pil
  echo "Making the benchmark archives in $CORPUS/archives (a few minutes)..." >&2
  "$PYTHON" "$MAKE_CORPUS" "$CORPUS" --only archives >&2
fi

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$SOURCE" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
BUILD_TYPE=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")
case "$BUILD_TYPE" in
  Release | RelWithDebInfo) ;;
  *) echo "$BUILD_DIR is a '$BUILD_TYPE' build; the table needs Release or RelWithDebInfo." >&2; exit 2 ;;
esac
cmake --build "$BUILD_DIR" -j2 --target pictrove-cli pictrove_bench_window pictrove_bench_validate >/dev/null

COMMIT=$(git -C "$SOURCE" rev-parse --short HEAD)
git -C "$SOURCE" diff --quiet HEAD -- src CMakeLists.txt || COMMIT="$COMMIT (with uncommitted changes)"
SCRATCH=$(mktemp -d "${SCRATCH:-$CORPUS}/perf-scratch.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT

"$PYTHON" "$HERE/table.py" "${QUICK[@]}" --runs "${RUNS:-0}" \
  --cli "$BUILD_DIR/pictrove-cli" \
  --window "$BUILD_DIR/bench/perf/pictrove_bench_window" \
  --validate "$BUILD_DIR/bench/validate/pictrove_bench_validate" \
  --archives "$CORPUS/archives" --tiny-root "$TINY" --tiny-maker "$HERE/make_tiny_tree.py" \
  --scratch "$SCRATCH" --python "$PYTHON" --commit "$COMMIT" --build-type "$BUILD_TYPE"
