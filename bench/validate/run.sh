#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates the JPEGs of the benchmark corpus with the program's validator and
# with `jpeginfo -c`, each in one thread, prints photos per second of both and
# their ratio, and checks that both give the same verdicts. The program's full
# decode is timed too, to show what the validator's 1/8-scale decode saves.
# Note: `jpeginfo -c` itself decodes at 1/8 scale to gray, the same work the
# validator does, so the two run at about the same rate.
#
# Usage: bench/validate/run.sh [CORPUS_ARCHIVES_FOLDER]
#   default folder: /work/benchcorpus/archives (ZIP albums of JPEGs)
# Environment: PICTROVE_BENCH_DIR  where the photos are extracted once
#              (default /tmp/pictrove-bench-validate)
set -euo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
ARCHIVES="${1:-/work/benchcorpus/archives}"
WORK="${PICTROVE_BENCH_DIR:-/tmp/pictrove-bench-validate}"
BUILD="$REPO/build"

source "$(dirname "$0")/../common.sh"
ensure_tools jpeginfo=jpeginfo

if ! compgen -G "$ARCHIVES/*.[zZ][iI][pP]" >/dev/null; then
  echo "No ZIP archives in $ARCHIVES" >&2
  exit 1
fi

cmake -S "$REPO" -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD" --target pictrove_bench_validate -j2 >/dev/null ||
  { echo "The benchmark program did not build" >&2; exit 1; }
BENCH="$BUILD/bench/validate/pictrove_bench_validate"

# Extract the photos once, and add damaged copies: every 25th photo cut at
# 10 %, 60 % and 95 % of its size.
if [ ! -f "$WORK/.ready" ]; then
  echo "Extracting the photos of $ARCHIVES to $WORK (once)"
  rm -rf "$WORK"
  mkdir -p "$WORK/photos" "$WORK/damaged"
  python3 - "$ARCHIVES" "$WORK" <<'PY'
import os, sys, zipfile
archives, work = sys.argv[1], sys.argv[2]
count = 0
for name in sorted(os.listdir(archives)):
    if not name.lower().endswith(".zip"):
        continue
    with zipfile.ZipFile(os.path.join(archives, name)) as zf:
        for info in zf.infolist():
            base = os.path.basename(info.filename)
            # AppleDouble companions ("__MACOSX/", "._name") are not photos.
            if (info.is_dir() or not base.lower().endswith((".jpg", ".jpeg"))
                    or base.startswith("._") or "__MACOSX" in info.filename):
                continue
            data = zf.read(info)
            target = os.path.join(work, "photos", f"{os.path.splitext(name)[0]}_{count:05d}_{base}")
            with open(target, "wb") as f:
                f.write(data)
            if count % 25 == 0:
                for percent in (10, 60, 95):
                    cut = os.path.join(work, "damaged", f"cut{percent}_{count:05d}_{base}")
                    with open(cut, "wb") as f:
                        f.write(data[: len(data) * percent // 100])
            count += 1
print(f"{count} photos extracted")
PY
  touch "$WORK/.ready"
fi

LIST="$WORK/list.txt"
find "$WORK/photos" "$WORK/damaged" -type f | sort >"$LIST"
TOTAL=$(wc -l <"$LIST")
# Read every file once so that both tools find them in the page cache.
xargs -a "$LIST" -d '\n' cat >/dev/null

# Prints "wall user system" seconds of the command. The machine may be shared:
# the processor time (user + system) of each run is the fairer figure.
measure() {
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@" >/dev/null 2>&1 || true; } 2>&1
}

ours=$(measure "$BENCH" "$LIST" "$WORK/ours.tsv")
full=$(measure "$BENCH" --full "$LIST" "$WORK/full.tsv")
# jpeginfo's exit status is 1 when any file has an error.
theirs=$(measure sh -c 'jpeginfo -c -f"$1" >"$2" 2>&1' sh "$LIST" "$WORK/jpeginfo.txt")

# Verdicts: jpeginfo writes one line per file, in list order, beginning with the
# path and ending with "OK" for a file without warnings or errors.
same=0
python3 - "$LIST" "$WORK/ours.tsv" "$WORK/jpeginfo.txt" <<'PY' || same=$?
import re, sys
paths = [p for p in open(sys.argv[1], encoding="utf-8").read().split("\n") if p]
ours = {}
for line in open(sys.argv[2], encoding="utf-8"):
    parts = line.rstrip("\n").split("\t")
    ours[parts[1]] = parts[0] == "OK"
theirs = {}
index, current = 0, None
for line in open(sys.argv[3], encoding="utf-8", errors="replace"):
    if index < len(paths) and line.startswith(paths[index] + " "):
        current = paths[index]
        index += 1
        theirs[current] = ""
    if current is not None:
        theirs[current] += line
theirs = {p: re.search(r"\sOK\s*$", text) is not None for p, text in theirs.items()}
missing = [p for p in paths if p not in theirs or p not in ours]
differ = [p for p in paths if p in theirs and p in ours and ours[p] != theirs[p]]
refused = sum(1 for v in ours.values() if not v)
print(f"verdicts: {len(paths)} photos, {refused} refused by the validator, "
      f"{sum(1 for v in theirs.values() if not v)} by jpeginfo; "
      f"{len(differ)} differ, {len(missing)} missing")
for p in differ[:10]:
    print(f"  differs: {p} (validator {'OK' if ours[p] else 'refused'})")
sys.exit(1 if differ or missing else 0)
PY

cmp -s <(cut -f1,2 "$WORK/ours.tsv") <(cut -f1,2 "$WORK/full.tsv") ||
  { echo "the validator and the full decode disagree"; same=1; }

report() {
  awk -v n="$TOTAL" -v name="$1" -v t="$2" 'BEGIN {
    split(t, s, " "); cpu = s[2] + s[3]
    printf "%-28s %6.0f photos/s (%.1f s processor time; %.0f photos/s by wall clock)\n", name, n / cpu, cpu, n / s[1]
  }'
}
echo "$TOTAL photos, one thread each:"
report "pictrove validator" "$ours"
report "pictrove full decode" "$full"
report "jpeginfo -c" "$theirs"
awk -v a="$ours" -v b="$theirs" 'BEGIN {
  split(a, x, " "); split(b, y, " ")
  printf "ratio validator / jpeginfo: %.2fx (processor time), %.2fx (wall clock)\n", (y[2] + y[3]) / (x[2] + x[3]), y[1] / x[1]
}'
exit $same
