#!/usr/bin/python3
"""Start-up benchmark: time from starting a program until its window is mapped and until its
first frame reaches the X server, and its peak and private (anonymous) resident memory
about a second after the map, for this program, a bare Qt Widgets window, KDE's
kcharselect and GNOME's gucharmap. Runs are interleaved
(A B C D A B C D ...) after a warm-up, under a private Xvfb and session bus, with a private
HOME kept across runs.

In the same rounds it opens the Info window (F1) and the character table (F2) in the
running program (bench/keywait presses the key once the main window has drawn) and reports
the time from the key to the new window's first frame, and the private memory that the
window added. With --callgrind it also counts each program's instructions up to its first frame under
valgrind's callgrind (bench/mapwait --first-frame ends the program as soon as its first
drawing reaches the X server), and checks the start-up targets on instructions and memory.
--also NAME=PROGRAM adds a program to compare, such as an older build of this one.

Usage: startup.py BUILD-DIR [ROUNDS] [--callgrind] [--also NAME=PROGRAM]..."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile

parser = argparse.ArgumentParser()
parser.add_argument("build")
parser.add_argument("rounds", nargs="?", type=int, default=9)
parser.add_argument("--callgrind", action="store_true")
parser.add_argument("--also", action="append", default=[], metavar="NAME=PROGRAM")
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
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                         "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
os.close(write_end)
env["DISPLAY"] = ":" + os.read(read_end, 16).decode().strip()
bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                       stdout=subprocess.PIPE, env=env)
env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()


def measure(command):
    out = subprocess.run([mapwait, *command], env=env, capture_output=True, text=True,
                         check=True).stdout.split()
    first_frame = subprocess.run([mapwait, "--first-frame", *command], env=env,
                                 capture_output=True, text=True, check=True).stdout.split()
    return float(out[0]), int(out[1]) / 1024, int(out[2]) / 1024, float(first_frame[0])


def measure_key(key):
    out = subprocess.run([keywait, key, *programs[0][1]], env=env, capture_output=True,
                         text=True, check=True).stdout.split()
    return float(out[0]), (int(out[2]) - int(out[1])) / 1024


def instructions(command, key=None):
    """Instructions from the program's first one to its first frame, all threads; with a
    key, to the first frame of the window that the key opens once the first one has drawn."""
    waiter = [keywait, "--at-once", key] if key else [mapwait, "--first-frame"]
    with tempfile.TemporaryDirectory() as folder:
        counts = os.path.join(folder, "callgrind.out")
        subprocess.run([*waiter, "valgrind", "--tool=callgrind",
                        f"--callgrind-out-file={counts}", *command], env=env,
                       capture_output=True, check=True)
        with open(counts) as data:
            return int(re.search(r"^summary: (\d+)", data.read(), re.M).group(1))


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

medians = {}
for name, _ in programs:
    medians[name] = tuple(statistics.median(r[i] for r in results[name]) for i in range(4))
ours_ms, ours_peak, ours_anon, ours_frame = medians["ascii-tablica"]
print(f"{rounds} interleaved runs each after a warm-up; medians, with min and max.\n")
print("| Program | Time to mapped window (ms) | min | max | Time to first frame (ms) "
      "| Peak RSS (MiB) | Private anonymous (MiB) | Time ÷ ours | First frame ÷ ours "
      "| Peak ÷ ours | Private ÷ ours |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
for name, _ in programs:
    times = [r[0] for r in results[name]]
    ms, peak, anon, frame = medians[name]
    print(f"| {name} | {ms:.1f} | {min(times):.1f} | {max(times):.1f} | {frame:.1f} "
          f"| {peak:.1f} | {anon:.1f} | {ms / ours_ms:.2f} | {frame / ours_frame:.2f} "
          f"| {peak / ours_peak:.2f} | {anon / ours_anon:.2f} |")

bare = medians["bare Qt window"]
gucharmap = medians["gucharmap"]
faster_peer = min(medians["kcharselect"][0], gucharmap[0])
targets = [
    ("time at most a third of the faster peer's", ours_ms <= faster_peer / 3,
     f"{ours_ms:.1f} ms vs {faster_peer / 3:.1f} ms"),
    ("time at most 1.25 x the bare Qt window's", ours_ms <= 1.25 * bare[0],
     f"{ours_ms:.1f} ms vs {1.25 * bare[0]:.1f} ms"),
    ("time to the first frame at most 1.10 x the bare Qt window's", ours_frame <= 1.1 * bare[3],
     f"{ours_frame:.1f} ms vs {1.1 * bare[3]:.1f} ms"),
    ("peak memory below both peers'",
     ours_peak < min(medians["kcharselect"][1], gucharmap[1]),
     f"{ours_peak:.1f} MiB vs {min(medians['kcharselect'][1], gucharmap[1]):.1f} MiB"),
    ("private memory at most half of gucharmap's", ours_anon <= gucharmap[2] / 2,
     f"{ours_anon:.1f} MiB vs {gucharmap[2] / 2:.1f} MiB"),
]

if args.callgrind:
    instructions_median = {name: statistics.median(counts[name]) for name, _ in programs}
    ours_ir = instructions_median["ascii-tablica"]
    bare_ir = instructions_median["bare Qt window"]
    print(f"\nInstructions to the first frame under callgrind, median of {callgrind_runs} "
          "runs each (all threads, from the first instruction).\n")
    print("| Program | Instructions (M) | min | max | ÷ bare Qt window |")
    print("|---|---|---|---|---|")
    for name, _ in programs:
        print(f"| {name} | {instructions_median[name] / 1e6:.1f} "
              f"| {min(counts[name]) / 1e6:.1f} | {max(counts[name]) / 1e6:.1f} "
              f"| {instructions_median[name] / bare_ir:.2f} |")
    targets += [
        ("instructions to the first frame at most 1.12 x the bare Qt window's",
         ours_ir <= 1.12 * bare_ir, f"{ours_ir / 1e6:.1f} M vs {1.12 * bare_ir / 1e6:.1f} M"),
        ("private memory at most 1.1 x the bare Qt window's", ours_anon <= 1.1 * bare[2],
         f"{ours_anon:.2f} MiB vs {1.1 * bare[2]:.2f} MiB"),
        ("peak memory below gucharmap's", ours_peak < gucharmap[1],
         f"{ours_peak:.1f} MiB vs {gucharmap[1]:.1f} MiB"),
    ]

print("\nOpening a window in the running program, in the same rounds: from the key to the "
      "window's first frame, and the private memory it added (about a second after).\n")
print("| Window | Time (ms) | min | max | ÷ bare Qt window's start to its first frame "
      "| Private memory added (MiB) |")
print("|---|---|---|---|---|---|")
for name, _ in windows:
    times = [r[0] for r in opened[name]]
    added = statistics.median(r[1] for r in opened[name])
    ms = statistics.median(times)
    print(f"| {name} | {ms:.1f} | {min(times):.1f} | {max(times):.1f} | {ms / bare[3]:.2f} "
          f"| {added:.2f} |")
table_ms = statistics.median(r[0] for r in opened["character table (F2)"])
table_added = statistics.median(r[1] for r in opened["character table (F2)"])
targets += [
    ("the table's first frame within half of a bare Qt window's start (to its first frame)",
     table_ms <= bare[3] / 2, f"{table_ms:.1f} ms vs {bare[3] / 2:.1f} ms"),
    ("the table adds at most 1.5 MiB of private memory", table_added <= 1.5,
     f"{table_added:.2f} MiB"),
]
if args.callgrind:
    print("\nInstructions from the key to the window's first frame: the run to the new window's "
          "first frame less the run to the main window's (medians).\n")
    print("| Window | Instructions (M) | ÷ bare Qt window's start |")
    print("|---|---|---|")
    for name, _ in windows:
        extra = statistics.median(opening_counts[name]) - ours_ir
        print(f"| {name} | {extra / 1e6:.1f} | {extra / bare_ir:.2f} |")

print("\n| Target | Met | Figures |\n|---|---|---|")
for what, met, figures in targets:
    print(f"| {what} | {'yes' if met else 'no'} | {figures} |")
