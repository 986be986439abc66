#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Unpacks the benchmark's ZIP archives with the program at validation level 2
# and level 3, and in the same run with loops of unzip, bsdtar and 7zz, each
# archive into a fresh folder named after it; copies an extracted tree with
# cp -r for the disk's own limit. Prints medians, MB/s, ratios and peak memory.
#   bench/unpack/run.sh [ARCHIVES]   (RUNS=3 by default; BUILD_DIR=build;
#                                     SCRATCH=a folder for the output)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE=$(cd "$HERE/../.." && pwd)
ARCHIVES=${1:-/work/benchcorpus/archives}
RUNS=${RUNS:-3}
BUILD_DIR=${BUILD_DIR:-$SOURCE/build}

if [ ! -d "$ARCHIVES" ]; then
  echo "No archives at $ARCHIVES (shared/bench/make_corpus.py builds them)." >&2
  exit 2
fi
source "$HERE/../common.sh"
ensure_tools unzip=unzip bsdtar=libarchive-tools 7zz=7zip /usr/bin/time=time
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S "$SOURCE" -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target pictrove_bench_unpack >/dev/null
BENCH="$BUILD_DIR/bench/unpack/pictrove_bench_unpack"
SCRATCH=$(mktemp -d "${SCRATCH:-${TMPDIR:-/tmp}}/pictrove-unpack-bench.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT

exec python3 - "$ARCHIVES" "$RUNS" "$BENCH" "$SCRATCH" <<'PYTHON'
import os, resource, shutil, statistics, subprocess, sys, time

archives, runs, bench, scratch = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
zips = sorted(os.path.join(archives, n) for n in os.listdir(archives) if n.lower().endswith(".zip"))

def loop(command):
    # One archiver call per archive, each into a fresh folder named after it.
    return ("cd \"$1\" && shift && for a in \"$@\"; do n=$(basename \"$a\"); n=${n%.*}; "
            + command + "; done")

def tool_command(name, out):
    if name.startswith("pictrove"):
        # The program writes beside the archive: the folder gets links to them.
        for z in zips:
            os.symlink(z, os.path.join(out, os.path.basename(z)))
        return [bench, "1" if name.endswith("L2") else "2", out]
    if name == "cp -r":
        return ["cp", "-r", os.path.join(scratch, "seed"), os.path.join(out, "tree")]
    body = {
        "unzip": "unzip -q -o \"$a\" -d \"$n\"",
        "bsdtar": "mkdir -p \"$n\" && bsdtar -xf \"$a\" -C \"$n\"",
        "7zz": "7zz x -y -bd -bso0 -bsp0 -o\"$n\" \"$a\"",
    }[name]
    return ["bash", "-c", loop(body), "loop", out] + zips

PHOTO_TYPES = (".jpg", ".jpeg", ".png", ".gif", ".bmp", ".tif", ".tiff")

def tree_bytes(folder):
    # The photos only: the archivers also write the archives' other files.
    total = 0
    for root, _, files in os.walk(folder):
        for f in files:
            p = os.path.join(root, f)
            if f.lower().endswith(PHOTO_TYPES) and not f.startswith(".") and not os.path.islink(p):
                total += os.path.getsize(p)
    return total

# A seed tree for cp -r, which also reads every archive once into the cache.
seed = os.path.join(scratch, "seed")
os.mkdir(seed)
subprocess.run(tool_command("unzip", seed), check=True)
total_bytes = tree_bytes(seed)

names = ["pictrove L2", "pictrove L3", "unzip", "bsdtar", "7zz", "cp -r"]
times = {n: [] for n in names}
cpu = {n: [] for n in names}
peaks = {n: 0 for n in names}
written = {}
for round_ in range(runs):
    # The tools take turns, so that a change of machine load touches all alike.
    for name in names:
        out = os.path.join(scratch, "out")
        os.mkdir(out)
        argv = tool_command(name, out)
        subprocess.run(["sync"])
        rss = os.path.join(scratch, "rss")
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss] + argv, stdout=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu[name].append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
        if result.returncode != 0:
            print(f"{name} failed with status {result.returncode}")
        times[name].append(elapsed)
        with open(rss) as f:
            peaks[name] = max(peaks[name], int(f.read().split()[-1]))
        if round_ == 0:
            written[name] = tree_bytes(out)
        shutil.rmtree(out)

mb = total_bytes / 1e6
print(f"{len(zips)} archives, {mb:.0f} MB of photos (MB/s counts photo bytes); median of {runs} runs")
print("(wall clock; CPU time is user + system of all threads and child processes)")
medians = {n: statistics.median(v) for n, v in times.items()}
cpu_medians = {n: statistics.median(v) for n, v in cpu.items()}
for n in names:
    same = "" if written[n] == total_bytes else f"   WROTE {written[n]} BYTES, not {total_bytes}"
    print(f"  {n:12} {medians[n]:7.2f} s {mb / medians[n]:7.0f} MB/s   cpu {cpu_medians[n]:7.2f} s"
          f"   peak {peaks[n] / 1024:6.1f} MB{same}")
fastest = min(("unzip", "bsdtar", "7zz"), key=lambda n: medians[n])
def ratio(a, b):
    return f"wall {medians[a] / medians[b]:.2f}   cpu {cpu_medians[a] / cpu_medians[b]:.2f}"
print(f"ratio pictrove L2 / fastest archiver ({fastest}): {ratio('pictrove L2', fastest)}  (goal <= 1.00)")
print(f"ratio pictrove L3 / pictrove L2: {ratio('pictrove L3', 'pictrove L2')}  (goal <= 1.50)")
print(f"ratio pictrove L2 / cp -r: {medians['pictrove L2'] / medians['cp -r']:.2f}")
print(f"peak memory of pictrove: {max(peaks['pictrove L2'], peaks['pictrove L3']) / 1024:.1f} MB  (goal < 100 MB)")
print(f"load average: {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors")
PYTHON
