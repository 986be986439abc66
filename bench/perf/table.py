#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures every row of the performance table, the program against its
reference in the same run, and prints the table, then the details.

Called by run.sh, which builds the programs and the corpora and installs the
reference tools. Each comparison runs its tools in turn, round after round,
so that a change of machine load touches all alike; the table shows medians
of the wall time, medians of the CPU time (user + system of every thread and
child process) and the largest peak resident memory.
"""
import argparse
import json
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime

PHOTO_TYPES = (".jpg", ".jpeg")

# One process walks the tree and lists every ZIP with zipfile.
WALK_AND_LIST = """
import os, sys, zipfile
archives = photos = 0
for root, folders, files in os.walk(sys.argv[1]):
    folders.sort()
    for name in sorted(files):
        if name.lower().endswith(".zip"):
            with zipfile.ZipFile(os.path.join(root, name)) as archive:
                photos += sum(1 for entry in archive.infolist() if not entry.is_dir())
            archives += 1
print(archives, photos)
"""


class Sample:
    def __init__(self, wall, cpu, peak_kb, output):
        self.wall, self.cpu, self.peak_kb, self.output = wall, cpu, peak_kb, output


class Bench:
    def __init__(self, options):
        self.o = options
        self.scratch = options.scratch
        self.details = []
        self.rows = {}
        # The program reads its settings from a folder of its own: defaults.
        self.program_env = dict(os.environ,
                                XDG_CONFIG_HOME=os.path.join(self.scratch, "config"),
                                XDG_DATA_HOME=os.path.join(self.scratch, "data"),
                                QT_QPA_PLATFORM="offscreen")
        for folder in ("config", "data"):
            os.makedirs(os.path.join(self.scratch, folder), exist_ok=True)
        self.calibrate()

    def runs(self, full, quick):
        if self.o.runs:
            return self.o.runs
        return quick if self.o.quick else full

    def note(self, text):
        self.details.append(text)

    # One timed run. CPU time is what wait4() reports for the run and every
    # process it waited for; the peak memory comes from /usr/bin/time, whose
    # small process forks the command (a fork of this one would count this
    # one's memory as the command's). A failing command ends the benchmark.
    def measure(self, argv, env=None, keep_output=False, timed=True):
        stats = os.path.join(self.scratch, "peak.txt")
        with tempfile.TemporaryFile(dir=self.scratch) as out, tempfile.TemporaryFile(dir=self.scratch) as err:
            start = time.perf_counter()
            process = subprocess.Popen((["/usr/bin/time", "-f", "%M", "-o", stats] if timed else []) + argv,
                                       stdout=out if keep_output else subprocess.DEVNULL, stderr=err, env=env)
            _, status, usage = os.wait4(process.pid, 0)
            wall = time.perf_counter() - start
            process.returncode = os.waitstatus_to_exitcode(status)
            if process.returncode != 0:
                err.seek(0)
                sys.stderr.write(err.read().decode(errors="replace")[-2000:])
                sys.exit(f"failed with status {process.returncode}: {' '.join(argv)}")
            out.seek(0)
            output = out.read().decode(errors="replace")
        if not timed:
            return Sample(wall, usage.ru_utime + usage.ru_stime, 0, output)
        with open(stats) as f:
            peak_kb = int(f.read().split()[-1])
        return Sample(wall - self.time_wall, usage.ru_utime + usage.ru_stime - self.time_cpu, peak_kb, output)

    # The time /usr/bin/time itself takes, taken off every run's.
    def calibrate(self):
        self.time_wall = self.time_cpu = 0.0
        alone = [self.measure(["true"], timed=False) for _ in range(21)]
        wrapped = [self.measure(["true"]) for _ in range(21)]

        def extra(field):
            return max(0.0, statistics.median(getattr(s, field) for s in wrapped)
                       - statistics.median(getattr(s, field) for s in alone))
        self.time_wall, self.time_cpu = extra("wall"), extra("cpu")
        self.note(f"/usr/bin/time's own time, taken off every run's: wall {self.time_wall * 1000:.1f} ms, "
                  f"CPU {self.time_cpu * 1000:.1f} ms")

    # tools: name -> function that prepares, runs measure() and cleans up.
    def compare(self, title, tools, runs, warm_up=True):
        progress(f"{title}: {runs} round(s) of {', '.join(tools)}")
        if warm_up:
            for run in tools.values():
                run()
        samples = {name: [] for name in tools}
        for _ in range(runs):
            for name, run in tools.items():
                samples[name].append(run())
        result = {name: Summary(values) for name, values in samples.items()}
        self.note(f"{title} ({runs} rounds):")
        for name, summary in result.items():
            self.note(f"  {name:28} {summary}")
        return result


class Summary:
    def __init__(self, samples):
        self.samples = samples
        self.wall = statistics.median(s.wall for s in samples)
        self.cpu = statistics.median(s.cpu for s in samples)
        self.peak_mb = max(s.peak_kb for s in samples) / 1024

    def __str__(self):
        walls = " ".join(f"{s.wall:.3f}" for s in self.samples)
        return (f"wall {seconds(self.wall)}  cpu {seconds(self.cpu)}  peak {self.peak_mb:.1f} MB"
                f"   (walls: {walls})")


def progress(text):
    print(f"[{datetime.now():%H:%M:%S}] {text}", file=sys.stderr, flush=True)


def seconds(value):
    return f"{value:.3f} s" if value < 10 else f"{value:.1f} s"


def figures(summary):
    return f"{seconds(summary.wall)}, CPU {seconds(summary.cpu)}, {summary.peak_mb:.0f} MB"


def times(a, b):
    return f"{a / b:.2f}×"


def zips_in(folder):
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.lower().endswith(".zip"))


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


def photo_files(folder):
    found = []
    for root, folders, files in os.walk(folder):
        folders.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            if (name.lower().endswith(PHOTO_TYPES) and not name.startswith(".")
                    and "__MACOSX" not in path and not os.path.islink(path)):
                found.append(path)
    return found


def photo_bytes(folder):
    return sum(os.path.getsize(p) for p in photo_files(folder))


def sync():
    subprocess.run(["sync"], check=True)


class PerfTable(Bench):
    def __init__(self, options):
        super().__init__(options)
        self.zips = zips_in(options.archives)
        self.empty = os.path.join(self.scratch, "empty")
        os.mkdir(self.empty)

    def cli(self, *arguments, keep_output=False):
        return self.measure([self.o.cli] + list(arguments), env=self.program_env, keep_output=keep_output)

    def scan(self, folder, keep_output=False):
        return self.cli("scan", folder, "--json", keep_output=keep_output)

    def walk_and_list(self, folder, keep_output=False):
        return self.measure([self.o.python, "-c", WALK_AND_LIST, folder], keep_output=keep_output)

    # Both count the same archives, or the comparison is void.
    def check_scan_counts(self, folder, expected=None):
        found = len(json.loads(self.scan(folder, keep_output=True).output)["archives"])
        listed = int(self.walk_and_list(folder, keep_output=True).output.split()[0])
        if found != listed or (expected is not None and found != expected):
            sys.exit(f"{folder}: the scan found {found} archives, the zipfile walk {listed}")
        return found

    def row(self, key, work, pictrove, reference, ratio):
        self.rows[key] = (work, pictrove, reference, ratio)

    # --- the rows ---------------------------------------------------------

    def scan_archives(self):
        count = self.check_scan_counts(self.o.archives, len(self.zips))
        r = self.compare(f"scan of {count} photo ZIPs", {
            "pictrove-cli scan --json": lambda: self.scan(self.o.archives),
            "python3 zipfile walk+list": lambda: self.walk_and_list(self.o.archives),
        }, self.runs(9, 3))
        p, ref = r["pictrove-cli scan --json"], r["python3 zipfile walk+list"]
        self.row(1, f"scan {count} photo ZIPs (`pictrove-cli scan --json`)",
                 figures(p), f"Python zipfile walk + list, one process: {figures(ref)}",
                 f"{times(p.wall, ref.wall)} the time")

    def scan_empty(self):
        r = self.compare("scan of an empty folder", {
            "pictrove-cli scan --json": lambda: self.scan(self.empty),
            "pictrove-cli --version": lambda: self.cli("--version"),
        }, self.runs(21, 5))
        p, ref = r["pictrove-cli scan --json"], r["pictrove-cli --version"]
        self.empty_scan_peak_mb = p.peak_mb
        walls = sorted(s.wall for s in p.samples)
        self.row(2, "scan an empty folder",
                 f"{seconds(p.wall)} (range {walls[0]:.3f}–{walls[-1]:.3f} s), CPU {seconds(p.cpu)}, "
                 f"{p.peak_mb:.0f} MB",
                 f"`pictrove-cli --version`: {figures(ref)}",
                 f"{times(p.wall, ref.wall)} (goal ≤ 1.5×)")

    def tiny_tree(self, count):
        progress(f"tree of {count} tiny photo ZIPs")
        out = subprocess.run([self.o.python, self.o.tiny_maker, self.o.tiny_root, str(count)],
                             check=True, capture_output=True, text=True).stdout
        return out.strip().splitlines()[-1]

    def scan_tiny(self):
        empty_python = self.walk_and_list(self.empty).peak_kb / 1024
        sizes = [2000, 20000] + ([] if self.o.quick else [200000])
        previous = None
        for count in sizes:
            tree = self.tiny_tree(count)
            self.check_scan_counts(tree, count)
            full, quick = {2000: (9, 3), 20000: (5, 2), 200000: (3, 1)}[count]
            # The largest tree's warm-up would cost as much as a round.
            r = self.compare(f"scan of {count} tiny photo ZIPs", {
                "pictrove-cli scan --json": lambda: self.scan(tree),
                "python3 zipfile walk+list": lambda: self.walk_and_list(tree),
            }, self.runs(full, quick), warm_up=count < 200000)
            p, ref = r["pictrove-cli scan --json"], r["python3 zipfile walk+list"]

            def per_archive(summary, baseline):
                grown = (summary.peak_mb - baseline) * 1024 * 1024 / count
                return f"{grown:,.0f} B/archive" if grown >= 100 else "no growth"
            growth = ""
            if previous:
                growth = (f"; 10× the archives: {times(p.wall, previous[0])} the time "
                          f"(zipfile {times(ref.wall, previous[1])})")
            previous = (p.wall, ref.wall)
            self.row(f"tiny{count}", f"scan {count:,} small ZIPs",
                     f"{figures(p)} ({per_archive(p, self.empty_scan_peak_mb)} over the empty scan)",
                     f"Python zipfile walk + list: {figures(ref)} ({per_archive(ref, empty_python)})",
                     f"{times(p.wall, ref.wall)} the time{growth}")

    def window_scan(self):
        tree = self.tiny_tree(20000)
        window_ms = []

        def window():
            sample = self.measure([self.o.window, tree], env=self.program_env, keep_output=True)
            fields = sample.output.split()
            rows, scan_ms = int(fields[fields.index("rows") + 1]), int(fields[fields.index("scan_ms") + 1])
            if rows != 20000:
                sys.exit(f"the window shows {rows} rows, not 20000")
            window_ms.append(scan_ms / 1000)
            return sample
        r = self.compare("the window scanning 20,000 tiny ZIPs (whole process)", {
            "window (pictrove_bench_window)": window,
            "pictrove-cli scan --json": lambda: self.scan(tree),
        }, self.runs(3, 1), warm_up=False)
        p, ref = r["window (pictrove_bench_window)"], r["pictrove-cli scan --json"]
        self.note(f"  the window's own scan (start of the scan to its handled end): "
                  f"{' '.join(f'{t:.2f}' for t in window_ms)} s")
        self.row(5, "the window, scanning 20,000 small ZIPs",
                 f"{seconds(p.wall)} (scan itself {seconds(statistics.median(window_ms))}), "
                 f"CPU {seconds(p.cpu)}, {p.peak_mb:.0f} MB",
                 f"the command line: {figures(ref)}",
                 f"{times(p.wall, ref.wall)} (goal ≤ 1.5×)")

    # --- unpacking --------------------------------------------------------

    def fresh(self, name):
        folder = os.path.join(self.scratch, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)
        return folder

    def linked_archives(self, zips):
        # The program unpacks beside the archive: a folder of links to them.
        out = self.fresh("out")
        for z in zips:
            link_or_copy(z, os.path.join(out, os.path.basename(z)))
        sync()
        return out

    def unpack_command(self, level, folder):
        # Level 2 is the stored ValidationLevel 1, level 3 is 2; each archive
        # into a folder named after it, as the archivers below do.
        return [self.o.cli, "unpack", folder, "--set", f"ValidationLevel={level - 1}",
                "--set", "ExtractTo=2", "--set", "AutoRenameContainer=0"]

    def pictrove_unpack(self, level, zips, pin=False, written=None):
        def run():
            out = self.linked_archives(zips)
            sample = self.measure((["taskset", "-c", "0"] if pin else []) + self.unpack_command(level, out),
                                  env=self.program_env)
            if written is not None and written.get("bytes") is None:
                written["bytes"] = photo_bytes(out)
            return sample
        return run

    def pictrove_unpack_halves(self, level, zips):
        # What unpacking two archives at once could give at best: two processes,
        # each on every other archive, in folders of their own.
        def run():
            out = self.fresh("out")
            halves = [os.path.join(out, half) for half in ("a", "b")]
            for i, z in enumerate(zips):
                os.makedirs(halves[i % 2], exist_ok=True)
                link_or_copy(z, os.path.join(halves[i % 2], os.path.basename(z)))
            sync()
            both = " & ".join(shlex.join(self.unpack_command(level, half)) + " >/dev/null" for half in halves)
            return self.measure(["bash", "-c", both + "; wait"], env=self.program_env)
        return run

    def shell_loop(self, body, written=None):
        script = ("cd \"$1\" && shift && for a in \"$@\"; do n=$(basename \"$a\"); n=${n%.*}; "
                  + body + "; done")

        def run():
            out = self.fresh("out")
            sync()
            sample = self.measure(["bash", "-c", script, "loop", out] + self.zips)
            if written is not None and written.get("bytes") is None:
                written["bytes"] = photo_bytes(out)
            return sample
        return run

    def extract_and_check_pipeline(self):
        # Two archives at a time: each unpacked by 7zz, then its JPEGs checked.
        job = ("n=$(basename \"$1\"); n=\"$2/${n%.*}\"; 7zz x -y -bd -bso0 -bsp0 -o\"$n\" \"$1\" && "
               "{ find \"$n\" -type f \\( -iname '*.jpg' -o -iname '*.jpeg' \\) ! -name '._*' -print0 "
               "| xargs -0 -r jpeginfo -c >/dev/null || true; }")
        listing = os.path.join(self.scratch, "zips.txt")
        with open(listing, "w") as f:
            f.write("".join(z + "\0" for z in self.zips))

        def run():
            out = self.fresh("out")
            sync()
            return self.measure(["bash", "-c", "xargs -0 -P2 -I{} bash -c \"$1\" job {} \"$2\" < \"$3\"",
                                 "pipeline", job, out, listing])
        return run

    def copy_tree(self):
        def run():
            out = self.fresh("out")
            sync()
            return self.measure(["cp", "-r", self.seed, os.path.join(out, "tree")])
        return run

    def make_seed(self):
        # The photos as 7zz unpacks them: the tree cp -r copies and the photos
        # the checks are timed on. Also reads every archive into the cache.
        progress("unpacking the photo ZIPs once with 7zz")
        self.seed = self.fresh("seed")
        for z in self.zips:
            name = os.path.splitext(os.path.basename(z))[0]
            subprocess.run(["7zz", "x", "-y", "-bd", "-bso0", "-bsp0", f"-o{os.path.join(self.seed, name)}", z],
                           check=True)
        self.seed_photos = photo_files(self.seed)
        self.seed_bytes = sum(os.path.getsize(p) for p in self.seed_photos)

    def check_cpu(self):
        # Every fourth archive's photos, checked in one thread by each.
        chosen = {os.path.splitext(os.path.basename(z))[0] for z in self.zips[::4]}
        photos = [p for p in self.seed_photos if os.path.relpath(p, self.seed).split(os.sep)[0] in chosen]
        listing = os.path.join(self.scratch, "photos.txt")
        with open(listing, "w") as f:
            f.write("\n".join(photos) + "\n")
        verdicts = os.path.join(self.scratch, "verdicts.txt")
        counts = {}

        def pictrove():
            sample = self.measure([self.o.validate, listing, verdicts], env=self.program_env, keep_output=True)
            counts["pictrove"] = sample.output.split("(")[1].split()[0]
            return sample

        def jpeginfo():
            sample = self.measure(["xargs", "-d", "\\n", "-a", listing, "jpeginfo", "-c"], keep_output=True)
            verdicts = sample.output.splitlines()
            counts["jpeginfo"] = str(sum(1 for line in verdicts if line.rstrip().endswith(" OK")))
            return sample
        r = self.compare(f"image check of {len(photos)} photos, one thread", {
            "pictrove check (bench_validate)": pictrove,
            "jpeginfo -c": jpeginfo,
        }, self.runs(3, 1))
        self.note(f"  valid photos: pictrove {counts['pictrove']}, jpeginfo {counts['jpeginfo']}")
        p, ref = r["pictrove check (bench_validate)"], r["jpeginfo -c"]
        self.check_cpu_per_photo = p.cpu / len(photos)
        self.row(10, "per-photo check CPU (one thread)",
                 f"{p.cpu / len(photos) * 1000:.2f} ms/photo ({len(photos)} photos: CPU {seconds(p.cpu)})",
                 f"`jpeginfo -c` on the same files: {ref.cpu / len(photos) * 1000:.2f} ms/photo "
                 f"(CPU {seconds(ref.cpu)})",
                 f"{times(p.cpu, ref.cpu)} the CPU (goal ≤ 1×)")

    def unpack(self):
        written = {name: {} for name in ("pictrove L2", "pictrove L3", "7zz loop", "bsdtar loop")}
        r = self.compare(f"unpack of {len(self.zips)} photo ZIPs", {
            "pictrove L2": self.pictrove_unpack(2, self.zips, written=written["pictrove L2"]),
            "pictrove L3": self.pictrove_unpack(3, self.zips, written=written["pictrove L3"]),
            "pictrove L2, two processes on halves": self.pictrove_unpack_halves(2, self.zips),
            "7zz loop": self.shell_loop("7zz x -y -bd -bso0 -bsp0 -o\"$n\" \"$a\"", written["7zz loop"]),
            "bsdtar loop": self.shell_loop("mkdir -p \"$n\" && bsdtar -xf \"$a\" -C \"$n\"",
                                           written["bsdtar loop"]),
            "cp -r of the result": self.copy_tree(),
            "7zz loop + jpeginfo -c, xargs -P2": self.extract_and_check_pipeline(),
        }, self.runs(3, 1), warm_up=False)
        shutil.rmtree(os.path.join(self.scratch, "out"), ignore_errors=True)
        self.note(f"  {len(self.seed_photos)} photos, {self.seed_bytes / 1e6:.0f} MB; photo bytes written: "
                  + ", ".join(f"{n} {w['bytes']}" for n, w in written.items())
                  + ("" if all(w["bytes"] == self.seed_bytes for w in written.values()) else "  DIFFERENT"))
        l2, l3 = r["pictrove L2"], r["pictrove L3"]
        halves = r["pictrove L2, two processes on halves"]
        z7, tar, cp, pipe = (r["7zz loop"], r["bsdtar loop"], r["cp -r of the result"],
                             r["7zz loop + jpeginfo -c, xargs -P2"])
        self.row(6, f"unpack {len(self.zips)} ZIPs, level 2",
                 figures(l2),
                 f"`7zz x` loop {seconds(z7.wall)}; bsdtar loop {seconds(tar.wall)}; "
                 f"`cp -r` of the result {seconds(cp.wall)}",
                 f"{times(l2.wall, z7.wall)} of 7zz; {times(l2.wall, tar.wall)} of bsdtar; "
                 f"{times(l2.wall, cp.wall)} the copy; two archives at once could take it to "
                 f"{times(halves.wall, l2.wall)} (two processes on halves: {seconds(halves.wall)})")
        check_cpu = self.check_cpu_per_photo * len(self.seed_photos)
        cores = os.cpu_count()
        bound = 1.15 * max(l2.wall, (l2.cpu + check_cpu) / cores)
        self.note(f"  level 3 goal: 1.15 × max(L2 wall {l2.wall:.1f}, (L2 CPU {l2.cpu:.1f} + check CPU "
                  f"{check_cpu:.1f}) / {cores} cores) = {bound:.1f} s")
        self.row(7, f"unpack {len(self.zips)} ZIPs, level 3",
                 figures(l3),
                 f"level 2 {seconds(l2.wall)}; 7zz loop + `jpeginfo -c` with `xargs -P2` "
                 f"{seconds(pipe.wall)} (CPU {seconds(pipe.cpu)})",
                 f"{times(l3.wall, l2.wall)} level 2; {times(l3.wall, pipe.wall)} the shell pipeline; "
                 f"goal ≤ {bound:.1f} s")

    def level3_cores(self):
        zips = self.zips[:20]
        r = self.compare("level 3 on 20 archives", {
            "both cores": self.pictrove_unpack(3, zips),
            "pinned to one (taskset -c 0)": self.pictrove_unpack(3, zips, pin=True),
        }, self.runs(5, 2), warm_up=False)
        shutil.rmtree(os.path.join(self.scratch, "out"), ignore_errors=True)
        both, one = r["both cores"], r["pinned to one (taskset -c 0)"]
        self.row(8, "level 3 on 20 archives, both cores vs pinned to one (`taskset -c 0`)",
                 f"{seconds(both.wall)} / {seconds(one.wall)} (CPU {seconds(both.cpu)} / {seconds(one.cpu)})",
                 "", f"speed-up {one.wall / both.wall:.2f} on {os.cpu_count()} cores")

    def print_table(self):
        print("| work | Pictrove now | reference | ratio |")
        print("|---|---|---|---|")
        order = [1, 2, "tiny2000", "tiny20000", "tiny200000", 5, 6, 7, 8, 10]
        for key in order:
            if key in self.rows:
                print("| " + " | ".join(self.rows[key]) + " |")
        print()
        print("Details (median wall, median CPU, largest peak; then every run's wall time):")
        for line in self.details:
            print(line)


def machine():
    model = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return f"{os.cpu_count()} processors ({model})"


def load():
    return " ".join(f"{v:.2f}" for v in os.getloadavg())


def main():
    parser = argparse.ArgumentParser()
    for name in ("cli", "window", "validate", "archives", "tiny-root", "tiny-maker", "scratch", "python",
                 "commit", "build-type"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--runs", type=int, default=0)
    options = parser.parse_args()

    print(f"Pictrove performance table, {datetime.now():%Y-%m-%d %H:%M}, commit {options.commit}, "
          f"{options.build_type} build{', quick mode' if options.quick else ''}")
    print(f"machine: {machine()}; load average at the start: {load()}")
    started = time.perf_counter()
    bench = PerfTable(options)
    bench.scan_archives()
    bench.scan_empty()
    bench.scan_tiny()
    bench.window_scan()
    bench.make_seed()
    bench.check_cpu()
    bench.unpack()
    bench.level3_cores()
    print()
    bench.print_table()
    print(f"load average at the end: {load()}; the run took {(time.perf_counter() - started) / 60:.0f} min")


if __name__ == "__main__":
    main()
