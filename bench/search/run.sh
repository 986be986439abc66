#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the archive search against find and fd on the benchmark tree, with warm
# caches, checks that the three find the same archive files, and prints the
# medians and ratios.
#   bench/search/run.sh [ROOT]      (RUNS=15 by default; BUILD_DIR=build)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE=$(cd "$HERE/../.." && pwd)
ROOT=${1:-/work/benchcorpus/tree}
RUNS=${RUNS:-15}
BUILD_DIR=${BUILD_DIR:-$SOURCE/build}

if [ ! -d "$ROOT" ]; then
  echo "No benchmark tree at $ROOT (shared/bench/make_corpus.py builds one)." >&2
  exit 2
fi
source "$HERE/../common.sh"
ensure_tools fdfind=fd-find
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S "$SOURCE" -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target pictrove_bench_search >/dev/null
BENCH="$BUILD_DIR/bench/search/pictrove_bench_search"

exec python3 - "$ROOT" "$RUNS" "$BENCH" <<'PYTHON'
import os, resource, statistics, subprocess, sys, tempfile, time

root, runs, bench = sys.argv[1], int(sys.argv[2]), sys.argv[3]
commands = {
    "pictrove": [bench, root],
    "find": ["find", root, "-type", "f", "(", "-iname", "*.zip", "-o", "-iname", "*.rar", ")"],
    "fdfind": ["fdfind", "-u", "-e", "zip", "-e", "rar", ".", root],
}
outputs = {}
times = {name: [] for name in commands}
cpu = {name: [] for name in commands}
with tempfile.TemporaryDirectory() as scratch:
    # Two rounds warm the caches; then the tools take turns so that a change
    # of machine load touches all three alike.
    for round_ in range(runs + 2):
        for name, argv in commands.items():
            path = os.path.join(scratch, name)
            with open(path, "wb") as out:
                before = resource.getrusage(resource.RUSAGE_CHILDREN)
                start = time.perf_counter()
                subprocess.run(argv, stdout=out, stderr=subprocess.DEVNULL, check=True)
                elapsed = time.perf_counter() - start
                after = resource.getrusage(resource.RUSAGE_CHILDREN)
            if round_ >= 2:
                times[name].append(elapsed)
                cpu[name].append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
            with open(path, "rb") as out:
                outputs[name] = [line for line in out.read().split(b"\n") if line]

# find -type f lists regular files only; fd also lists folders named *.zip and
# links, the program also follows links to files. Compare the regular files.
def regular(paths):
    return {os.path.relpath(p, root.encode()) for p in paths
            if os.path.isfile(p) and not os.path.islink(p)}

sets = {name: regular(paths) for name, paths in outputs.items()}
same = sets["pictrove"] == sets["find"] == sets["fdfind"]
for name, paths in outputs.items():
    print(f"{name:9} lists {len(paths):6} paths, {len(sets[name]):6} regular files")
print("same regular files in all three:", "yes" if same else "NO")
if not same:
    for name in ("find", "fdfind"):
        only = sets["pictrove"] ^ sets[name]
        print(f"  pictrove vs {name}: {len(only)} differ, e.g. {sorted(only)[:3]}")

medians = {name: statistics.median(values) for name, values in times.items()}
cpu_medians = {name: statistics.median(values) for name, values in cpu.items()}
print(f"median of {runs} warm runs (wall clock; CPU time, user + system, of all threads):")
for name in commands:
    print(f"  {name:9} {medians[name] * 1000:8.1f} ms   cpu {cpu_medians[name] * 1000:8.1f} ms")
for other in ("find", "fdfind"):
    print(f"ratio pictrove/{other:7} wall {medians['pictrove'] / medians[other]:.2f}"
          f"   cpu {cpu_medians['pictrove'] / cpu_medians[other]:.2f}")
print(f"load average: {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors")
sys.exit(0 if same else 1)
PYTHON
