#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Shows how far the threads of one program overlapped, from a scheduler trace:

    perf sched record -o sched.data -- pictrove-cli unpack FOLDER --set ValidationLevel=2 ...
    bench/perf/overlap.py sched.data pictrove-cli

Prints the share of the run's time with N of its threads on a processor, N
runnable (on a processor or waiting for one), N short-lived threads (the image
checks) alive, and what the extracting thread did meanwhile. Needs perf.
"""
import collections
import re
import subprocess
import sys

if len(sys.argv) != 3:
    sys.exit(__doc__)
data, name = sys.argv[1], sys.argv[2]
trace = subprocess.run(["perf", "script", "-i", data, "-F", "pid,tid,cpu,time,event,trace"],
                       capture_output=True, text=True, check=True).stdout
# The program's main thread: the first task of that name to take a processor.
root = int(re.search(r"next_comm=" + re.escape(name) + r" next_pid=(\d+)", trace)[1])

mine = {root}
current = {}  # processor -> (thread, since)
runnable_since = {}
born, died = {}, {}
running, waiting = [], []  # (start, end, thread)
first = last = None
for line in trace.splitlines():
    m = re.match(r"\s*(-?\d+)/(-?\d+)\s+\[(\d+)\]\s+([\d.]+):\s+sched:(\w+):\s*(.*)", line)
    if not m:
        continue
    cpu, t, event = int(m[3]), float(m[4]), m[5]
    fields = dict(re.findall(r"(\w+)=(\S+)", m[6]))
    if event == "sched_process_fork" and int(fields["pid"]) in mine:
        child = int(fields["child_pid"])
        mine.add(child)
        born[child] = t
    elif event in ("sched_waking", "sched_wakeup_new") and int(fields["pid"]) in mine:
        woken = int(fields["pid"])
        if all(task != woken for task, _ in current.values()):
            runnable_since.setdefault(woken, t)
    elif event == "sched_switch":
        prev, nxt = int(fields["prev_pid"]), int(fields["next_pid"])
        if cpu in current and current[cpu][0] == prev and prev in mine:
            running.append((current[cpu][1], t, prev))
            if fields["prev_state"].startswith("R"):
                runnable_since[prev] = t
            elif fields["prev_state"].startswith(("X", "Z")):
                died[prev] = t
            last = t
        current[cpu] = (nxt, t)
        if nxt in mine:
            first = t if first is None else first
            if nxt in runnable_since:
                waiting.append((runnable_since.pop(nxt), t, nxt))

span = last - first
long_lived = {t for t in mine if t not in born or died.get(t, last) - born[t] > span / 2}
short_lived = mine - long_lived
alive = [(born[t], died.get(t, last), t) for t in short_lived]


def shares(intervals, only=None):
    edges = sorted(e for a, b, tid in intervals if only is None or tid in only for e in ((a, 1), (b, -1)))
    level, previous, time_at = 0, first, collections.Counter()
    for t, step in edges:
        time_at[level] += t - previous
        previous, level = t, level + step
    time_at[level] += last - previous
    return ", ".join(f"{n}: {100 * v / span:.0f}%" for n, v in sorted(time_at.items()) if v > span / 200)


cpu_of = collections.Counter()
for a, b, tid in running:
    cpu_of[tid] += b - a
total = sum(cpu_of.values())
checks = sum(cpu_of[t] for t in short_lived)
print(f"span {span:.2f} s; {len(mine)} threads, {len(short_lived)} short-lived")
print(f"CPU {total:.2f} s = {total / span:.2f} processors on average; short-lived threads {checks:.2f} s "
      f"({1000 * checks / max(len(short_lived), 1):.2f} ms each); "
      f"runnable but waiting for a processor {sum(b - a for a, b, _ in waiting):.2f} s")
print("threads on a processor at once:        ", shares(running))
print("short-lived threads on a processor:    ", shares(running, short_lived))
print("threads runnable or running at once:   ", shares(running + waiting))
print("short-lived threads alive at once:     ", shares(alive))

# The extracting thread: the long-lived one, other than the main one, with the most CPU.
extractor = max((t for t in long_lived if t != root), key=lambda t: cpu_of[t], default=None)
if extractor is not None:
    edges = sorted([(a, "x", 1) for a, b, tid in running + waiting if tid == extractor]
                   + [(b, "x", -1) for a, b, tid in running + waiting if tid == extractor]
                   + [(a, "c", 1) for a, b, _ in alive] + [(b, "c", -1) for a, b, _ in alive])
    state, previous, time_in = {"x": 0, "c": 0}, first, collections.Counter()
    for t, kind, step in edges:
        time_in[(state["x"] > 0, state["c"])] += t - previous
        previous = t
        state[kind] += step
    print(f"extracting thread: CPU {cpu_of[extractor]:.2f} s; its state x short-lived threads alive: "
          + ", ".join(f"{'runnable' if x else 'blocked'}+{c}: {100 * v / span:.0f}%"
                      for (x, c), v in sorted(time_in.items()) if v > span / 200))
