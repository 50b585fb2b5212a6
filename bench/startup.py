#!/usr/bin/python3
"""Start-up benchmark: time from starting a program until its window is mapped and until its
first frame reaches the X server, and its peak and private (anonymous) resident memory
about a second after the map, for this program, a bare Qt Widgets window, a bare Xlib
window (the floor under Qt), KDE's kcharselect and GNOME's gucharmap. Runs are interleaved
(A B C D A B C D ...) after a warm-up, under a private Xvfb and session bus, with a private
HOME kept across runs.

In the same rounds it opens the Info window (F1) and the character table (F2) in the
running program (bench/keywait presses the key once the main window has drawn) and reports
the time from the key to the new window's first frame, and the private memory that the
window added. With --callgrind it also counts each program's instructions up to its first frame under
valgrind's callgrind (bench/mapwait --first-frame ends the program as soon as its first
drawing reaches the X server), and checks the start-up targets on instructions and memory.
--also NAME=PROGRAM adds a program to compare, such as an older build of this one.
--screen WIDTHxHEIGHT sets the size of the X screen (1024x768 unless given): the table
takes the largest of its sizes that fits beside the main window there, trying each in turn.

A run that fails (a helper that reports no window, or one that overruns its time limit)
is reported on standard error and counted in the tables' "failed" columns; the figures are
those of the other rounds.

Usage: startup.py BUILD-DIR [ROUNDS] [--callgrind] [--screen WIDTHxHEIGHT]
                  [--also NAME=PROGRAM]..."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

parser = argparse.ArgumentParser()
parser.add_argument("build")
parser.add_argument("rounds", nargs="?", type=int, default=9)
parser.add_argument("--callgrind", action="store_true")
parser.add_argument("--also", action="append", default=[], metavar="NAME=PROGRAM")
parser.add_argument("--screen", default="1024x768", metavar="WIDTHxHEIGHT")
args = parser.parse_args()

build = os.path.abspath(args.build)
rounds = args.rounds
callgrind_runs = 3
mapwait = os.path.join(build, "bench", "mapwait")
keywait = os.path.join(build, "bench", "keywait")
windows = [("Info window (F1)", "F1"), ("character table (F2)", "F2")]
programs = [
    ("ascii-tablica", [os.path.join(build, "app", "ascii-tablica")]),
    ("bare Qt window", [os.path.join(build, "bench", "bare_qt")]),
    ("bare Xlib window", [os.path.join(build, "bench", "bare_xlib")]),
    ("kcharselect", [shutil.which("kcharselect") or "kcharselect"]),
    ("gucharmap", [shutil.which("gucharmap") or "gucharmap"]),
]
for extra in args.also:
    name, _, program = extra.partition("=")
    programs.append((name, [os.path.abspath(program)]))

home = os.path.join(build, "bench-home")
runtime = os.path.join(home, "runtime")
os.makedirs(runtime, mode=0o700, exist_ok=True)
env = {"PATH": os.environ["PATH"], "HOME": home, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8",
       "QT_QPA_PLATFORM": "xcb", "NO_AT_BRIDGE": "1"}

read_end, write_end = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{args.screen}x24",
                         "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
os.close(write_end)
env["DISPLAY"] = ":" + os.read(read_end, 16).decode().strip()
bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                       stdout=subprocess.PIPE, env=env)
env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()


def run(command, timeout=90):
    """What a helper prints, split into words, or None where it failed or overran its time
    limit (it is then killed, and the program it started ends with it)."""
    try:
        done = subprocess.run(command, env=env, capture_output=True, text=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        print(f"failed: {' '.join(command)}: over {timeout} s", file=sys.stderr)
        return None
    if done.returncode != 0:
        print(f"failed: {' '.join(command)}: {done.stderr.strip()}", file=sys.stderr)
        return None
    return done.stdout.split()


def measure(command):
    """(ms to the map, peak MiB, private MiB, ms to the first frame), None for a failed
    part."""
    out = run([mapwait, *command])
    first_frame = run([mapwait, "--first-frame", *command])
    mapped = (float(out[0]), int(out[1]) / 1024, int(out[2]) / 1024) if out else (None,) * 3
    return (*mapped, float(first_frame[0]) if first_frame else None)


def measure_key(key):
    out = run([keywait, key, *programs[0][1]])
    return (float(out[0]), (int(out[2]) - int(out[1])) / 1024) if out else (None, None)


def instructions(command, key=None):
    """Instructions from the program's first one to its first frame, all threads; with a
    key, to the first frame of the window that the key opens once the first one has drawn.
    None where the run failed."""
    waiter = [keywait, "--at-once", key] if key else [mapwait, "--first-frame"]
    with tempfile.TemporaryDirectory() as folder:
        counts = os.path.join(folder, "callgrind.out")
        if run([*waiter, "valgrind", "--tool=callgrind", f"--callgrind-out-file={counts}",
                *command], timeout=300) is None:
            return None
        with open(counts) as data:
            return int(re.search(r"^summary: (\d+)", data.read(), re.M).group(1))


def median(values):
    """The median of the values that were measured, or None."""
    measured = [value for value in values if value is not None]
    return statistics.median(measured) if measured else None


def failed(rows):
    """How many of the rows (rounds or runs) have a part that failed."""
    return sum(1 for row in rows if row is None or (isinstance(row, tuple) and None in row))


def figure(value, form=".1f"):
    return "—" if value is None else format(value, form)


def ratio(value, reference):
    return "—" if value is None or not reference else f"{value / reference:.2f}"


def spread(values):
    measured = [value for value in values if value is not None]
    return (f"{min(measured):.1f} | {max(measured):.1f}" if measured else "— | —")


try:
    for _, command in programs:  # warm-up: first runs write caches
        measure(command)
    results = {name: [] for name, _ in programs}
    opened = {name: [] for name, _ in windows}
    for _ in range(rounds):
        for name, command in programs:
            results[name].append(measure(command))
        for name, key in windows:
            opened[name].append(measure_key(key))
    counts = {name: [] for name, _ in programs}
    opening_counts = {name: [] for name, _ in windows}
    for _ in range(callgrind_runs if args.callgrind else 0):
        for name, command in programs:
            counts[name].append(instructions(command))
        for name, key in windows:
            opening_counts[name].append(instructions(programs[0][1], key))
finally:
    bus.terminate()
    xvfb.terminate()

medians = {name: tuple(median(r[i] for r in results[name]) for i in range(4))
           for name, _ in programs}
ours_ms, ours_peak, ours_anon, ours_frame = medians["ascii-tablica"]
print(f"{rounds} interleaved rounds each after a warm-up, on a {args.screen} screen; medians "
      "of the rounds measured, with min and max.\n")
print("| Program | Time to mapped window (ms) | min | max | Time to first frame (ms) "
      "| Peak RSS (MiB) | Private anonymous (MiB) | Time ÷ ours | First frame ÷ ours "
      "| Peak ÷ ours | Private ÷ ours | Failed rounds |")
print("|---|---|---|---|---|---|---|---|---|---|---|---|")
for name, _ in programs:
    ms, peak, anon, frame = medians[name]
    print(f"| {name} | {figure(ms)} | {spread(r[0] for r in results[name])} | {figure(frame)} "
          f"| {figure(peak)} | {figure(anon)} | {ratio(ms, ours_ms)} | {ratio(frame, ours_frame)} "
          f"| {ratio(peak, ours_peak)} | {ratio(anon, ours_anon)} "
          f"| {failed(results[name])} of {rounds} |")


def lowest(*values):
    measured = [value for value in values if value is not None]
    return min(measured) if measured else None


def target(what, value, limit, unit, form=".1f", below=False):
    """A target's row: value against limit (at most, or with below strictly less)."""
    if value is None or limit is None:
        return what, "not measured", ""
    met = value < limit if below else value <= limit
    return what, "yes" if met else "no", f"{value:{form}} {unit} vs {limit:{form}} {unit}"


def times(value, factor):
    return None if value is None else value * factor


bare = medians["bare Qt window"]
gucharmap = medians["gucharmap"]
faster_peer = lowest(medians["kcharselect"][0], gucharmap[0])
peers_peak = lowest(medians["kcharselect"][1], gucharmap[1])
targets = [
    target("time at most a third of the faster peer's", ours_ms, times(faster_peer, 1 / 3),
           "ms"),
    target("time at most 1.25 x the bare Qt window's", ours_ms, times(bare[0], 1.25), "ms"),
    target("time to the first frame at most 1.05 x the bare Qt window's", ours_frame,
           times(bare[3], 1.05), "ms"),
    target("peak memory below both peers'", ours_peak, peers_peak, "MiB", below=True),
    target("private memory at most half of gucharmap's", ours_anon, times(gucharmap[2], 0.5),
           "MiB"),
]

if args.callgrind:
    instructions_median = {name: median(counts[name]) for name, _ in programs}
    ours_ir = instructions_median["ascii-tablica"]
    bare_ir = instructions_median["bare Qt window"]
    print(f"\nInstructions to the first frame under callgrind, median of the {callgrind_runs} "
          "runs each that were measured (all threads, from the first instruction).\n")
    print("| Program | Instructions (M) | min | max | ÷ bare Qt window | Failed runs |")
    print("|---|---|---|---|---|---|")
    for name, _ in programs:
        millions = [None if c is None else c / 1e6 for c in counts[name]]
        print(f"| {name} | {figure(median(millions))} | {spread(millions)} "
              f"| {ratio(instructions_median[name], bare_ir)} "
              f"| {failed(counts[name])} of {callgrind_runs} |")
    targets += [
        target("instructions to the first frame at most 1.10 x the bare Qt window's",
               times(ours_ir, 1e-6), times(bare_ir, 1.1e-6), "M"),
        target("private memory at most 1.1 x the bare Qt window's", ours_anon,
               times(bare[2], 1.1), "MiB", ".2f"),
        target("peak memory below gucharmap's", ours_peak, gucharmap[1], "MiB", below=True),
    ]

print("\nOpening a window in the running program, in the same rounds: from the key to the "
      "window's first frame, and the private memory it added (about a second after).\n")
print("| Window | Time (ms) | min | max | ÷ bare Qt window's start to its first frame "
      "| Private memory added (MiB) | Failed rounds |")
print("|---|---|---|---|---|---|---|")
for name, _ in windows:
    ms = median(r[0] for r in opened[name])
    added = median(r[1] for r in opened[name])
    print(f"| {name} | {figure(ms)} | {spread(r[0] for r in opened[name])} "
          f"| {ratio(ms, bare[3])} | {figure(added, '.2f')} | {failed(opened[name])} of {rounds} |")
table_ms = median(r[0] for r in opened["character table (F2)"])
table_added = median(r[1] for r in opened["character table (F2)"])
targets += [
    target("the table's first frame within half of a bare Qt window's start (to its first frame)",
           table_ms, times(bare[3], 0.5), "ms"),
    target("the table adds at most 1.5 MiB of private memory", table_added, 1.5, "MiB", ".2f"),
]
if args.callgrind:
    print("\nInstructions from the key to the window's first frame: the run to the new window's "
          "first frame less the run to the main window's (medians).\n")
    print("| Window | Instructions (M) | ÷ bare Qt window's start | Failed runs |")
    print("|---|---|---|---|")
    for name, _ in windows:
        opening = median(opening_counts[name])
        extra = None if opening is None or ours_ir is None else opening - ours_ir
        print(f"| {name} | {figure(times(extra, 1e-6))} | {ratio(extra, bare_ir)} "
              f"| {failed(opening_counts[name])} of {callgrind_runs} |")

print("\n| Target | Met | Figures |\n|---|---|---|")
for what, met, figures in targets:
    print(f"| {what} | {met} | {figures} |")
