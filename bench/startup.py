#!/usr/bin/python3
"""Start-up benchmark: time from starting a program until its window is mapped, and its
peak and private (anonymous) resident memory about a second later, for this program, a bare
Qt Widgets window, KDE's kcharselect and GNOME's gucharmap. Runs are interleaved
(A B C D A B C D ...) after a warm-up, under a private Xvfb and session bus, with a private
HOME kept across runs.

Usage: startup.py BUILD-DIR [ROUNDS]"""

import os
import shutil
import statistics
import subprocess
import sys

build = os.path.abspath(sys.argv[1])
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 9
mapwait = os.path.join(build, "bench", "mapwait")
programs = [
    ("ascii-tablica", [os.path.join(build, "mainwindow", "ascii-tablica")]),
    ("bare Qt window", [os.path.join(build, "bench", "bare_qt")]),
    ("kcharselect", [shutil.which("kcharselect") or "kcharselect"]),
    ("gucharmap", [shutil.which("gucharmap") or "gucharmap"]),
]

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
    return float(out[0]), int(out[1]) / 1024, int(out[2]) / 1024


try:
    for _, command in programs:  # warm-up: first runs write caches
        measure(command)
    results = {name: [] for name, _ in programs}
    for _ in range(rounds):
        for name, command in programs:
            results[name].append(measure(command))
finally:
    bus.terminate()
    xvfb.terminate()

ours = results["ascii-tablica"]
ours_ms = statistics.median(r[0] for r in ours)
ours_peak = statistics.median(r[1] for r in ours)
ours_anon = statistics.median(r[2] for r in ours)
print(f"{rounds} interleaved runs each after a warm-up; medians, with min and max.\n")
print("| Program | Time to mapped window (ms) | min | max | Peak RSS (MiB) "
      "| Private anonymous (MiB) | Time ÷ ours | Peak ÷ ours | Private ÷ ours |")
print("|---|---|---|---|---|---|---|---|---|")
medians = {}
for name, _ in programs:
    times = [r[0] for r in results[name]]
    peak = statistics.median(r[1] for r in results[name])
    anon = statistics.median(r[2] for r in results[name])
    medians[name] = (statistics.median(times), peak, anon)
    print(f"| {name} | {statistics.median(times):.1f} | {min(times):.1f} | {max(times):.1f} "
          f"| {peak:.1f} | {anon:.1f} | {statistics.median(times) / ours_ms:.2f} "
          f"| {peak / ours_peak:.2f} | {anon / ours_anon:.2f} |")

faster_peer = min(medians["kcharselect"][0], medians["gucharmap"][0])
targets = [
    ("time at most a third of the faster peer's", ours_ms <= faster_peer / 3,
     f"{ours_ms:.1f} ms vs {faster_peer / 3:.1f} ms"),
    ("time at most 1.25 x the bare Qt window's", ours_ms <= 1.25 * medians["bare Qt window"][0],
     f"{ours_ms:.1f} ms vs {1.25 * medians['bare Qt window'][0]:.1f} ms"),
    ("peak memory below both peers'",
     ours_peak < min(medians["kcharselect"][1], medians["gucharmap"][1]),
     f"{ours_peak:.1f} MiB vs {min(medians['kcharselect'][1], medians['gucharmap'][1]):.1f} MiB"),
    ("private memory at most half of gucharmap's", ours_anon <= medians["gucharmap"][2] / 2,
     f"{ours_anon:.1f} MiB vs {medians['gucharmap'][2] / 2:.1f} MiB"),
]
print("\n| Target | Met | Figures |\n|---|---|---|")
for what, met, figures in targets:
    print(f"| {what} | {'yes' if met else 'no'} | {figures} |")
