#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times a whole scan (search, test, analysis) of the benchmark archives with
# pictrove-cli against listing the same archives with a loop of `bsdtar -tf`
# and with one python3 process using zipfile, in one run with warm caches.
# Prints medians, ratios and the scan's peak memory.
#   bench/scan/run.sh [ARCHIVES]      (RUNS=7 by default; BUILD_DIR=build)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE=$(cd "$HERE/../.." && pwd)
ARCHIVES=${1:-/work/benchcorpus/archives}
RUNS=${RUNS:-7}
BUILD_DIR=${BUILD_DIR:-$SOURCE/build}

if [ ! -d "$ARCHIVES" ]; then
  echo "No benchmark archives at $ARCHIVES (shared/bench/make_corpus.py builds them)." >&2
  exit 2
fi
source "$HERE/../common.sh"
ensure_tools bsdtar=libarchive-tools
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S "$SOURCE" -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target pictrove-cli >/dev/null
CLI="$BUILD_DIR/pictrove-cli"

exec python3 - "$ARCHIVES" "$RUNS" "$CLI" <<'PYTHON'
import glob, json, os, resource, statistics, subprocess, sys, time

folder, runs, cli = sys.argv[1], int(sys.argv[2]), sys.argv[3]
archives = sorted(p for p in glob.glob(os.path.join(folder, "*")) if p.lower().endswith((".zip", ".rar")))
zipfile_lister = ("import sys, zipfile\n"
                  "n = 0\n"
                  "for path in sys.argv[1:]:\n"
                  "    with zipfile.ZipFile(path) as z:\n"
                  "        n += sum(1 for i in z.infolist() if not i.is_dir())\n"
                  "print(n)\n")

def scan():
    out = subprocess.run([cli, "scan", folder, "--json"], check=True, capture_output=True).stdout
    return sum(a["photos"] for a in json.loads(out)["archives"])

def bsdtar_loop():
    for path in archives:
        subprocess.run(["bsdtar", "-tf", path], check=True, stdout=subprocess.DEVNULL)

def python_zipfile():
    subprocess.run([sys.executable, "-c", zipfile_lister] + archives, check=True, stdout=subprocess.DEVNULL)

tools = {"pictrove-cli scan": scan, "bsdtar -tf loop": bsdtar_loop, "python3 zipfile": python_zipfile}
times = {name: [] for name in tools}
for name, run in tools.items():  # one warm-up each
    run()
for _ in range(runs):
    for name, run in tools.items():
        start = time.perf_counter()
        run()
        times[name].append(time.perf_counter() - start)

peak = subprocess.run(["/usr/bin/time", "-f", "%M", cli, "scan", folder, "--json"],
                      check=True, capture_output=True, text=True).stderr.strip().splitlines()[-1]
medians = {name: statistics.median(values) for name, values in times.items()}
reference = medians["python3 zipfile"]
print(f"{len(archives)} archives, {scan()} photos found by the scan, {runs} runs each, load {os.getloadavg()[0]:.1f}")
for name, median in medians.items():
    print(f"  {name:20s} median {median * 1000:8.1f} ms   {len(archives) / median:8.0f} archives/s"
          f"   {median / reference:5.2f}x python3 zipfile")
print(f"  peak memory of the scan: {int(peak) / 1024:.1f} MB")
PYTHON
