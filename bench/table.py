#!/usr/bin/python3
"""The character table's benchmark: one key typed in its search field to the grid's repaint,
and the private memory that opening the table and searching in it add to the program.

Under a private Xvfb and session bus, with the start-up benchmark's HOME, it runs
bench/tablewait RUNS times, each time on a new instance of the program: the table opened
with F2, the search field given the focus with Ctrl+F, then TRIALS interleaved trials of each
query, each query's last key timed from the XTest key event to the X DAMAGE report of the
grid's repaint. The memory is read from /proc/PID/smaps_rollup with the main window alone, a
second after the table's first frame and a second after the last search.

Another instance of the program runs throughout with its table open and a search made, as
any other program would that maps the same libraries: without one, every page of Qt's
libraries that the program alone maps counts as its Private_Clean (20 MiB or 2 MiB, as other
Qt programs on the machine come and go). Files written just before (a fresh build) count as
Private_Dirty until the kernel writes them back: the script syncs first.

Usage: table.py BUILD-DIR [RUNS] [--trials N] [--screen WIDTHxHEIGHT] [--program PROGRAM]"""

import argparse
import os
import statistics
import subprocess
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("build")
parser.add_argument("runs", nargs="?", type=int, default=5)
parser.add_argument("--trials", type=int, default=20)
parser.add_argument("--screen", default="1024x768", metavar="WIDTHxHEIGHT")
parser.add_argument("--program")
args = parser.parse_args()

build = os.path.abspath(args.build)
program = os.path.abspath(args.program or os.path.join(build, "app", "ascii-tablica"))
tablewait = os.path.join(build, "bench", "tablewait")
home = os.path.join(build, "bench-home")
runtime = os.path.join(home, "runtime")
os.makedirs(runtime, mode=0o700, exist_ok=True)
env = {"PATH": os.environ["PATH"], "HOME": home, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8",
       "QT_QPA_PLATFORM": "xcb", "NO_AT_BRIDGE": "1"}
os.sync()

read_end, write_end = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                         f"{args.screen}x24", "-nolisten", "tcp", "-noreset"],
                        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
os.close(write_end)
env["DISPLAY"] = ":" + os.read(read_end, 16).decode().strip()
bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()


def xdotool(*words):
    return subprocess.run(["xdotool", *words], env=env, capture_output=True, text=True,
                          timeout=30).stdout.split()


def hold():
    """The other instance, its table open with a search made; the pointer left in a corner
    where no window is, so that no tooltip opens."""
    holder = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    xdotool("mousemove", "0", "0")
    window = xdotool("search", "--sync", "--onlyvisible", "--pid", str(holder.pid),
                     "--name", "ASCII tablica")[0]
    xdotool("windowfocus", "--sync", window)
    time.sleep(0.5)
    xdotool("key", "F2")
    time.sleep(1)
    xdotool("key", "ctrl+f", "type", "kv")
    time.sleep(0.5)
    return holder


def run():
    """(memory, times): memory as {"alone"|"opened"|"searched": (clean, dirty, pss)} in KiB,
    times as {query: [median, min, max]} in ms; None where the run failed."""
    try:
        done = subprocess.run([tablewait, str(args.trials), program], env=env,
                              capture_output=True, text=True, timeout=300)
    except subprocess.TimeoutExpired:
        print("failed: tablewait over 300 s", file=sys.stderr)
        return None
    if done.returncode != 0:
        print(f"failed: {done.stderr.strip()}", file=sys.stderr)
        return None
    memory, times = {}, {}
    for line in done.stdout.splitlines():
        if line.startswith("memory "):
            _, when, *kib = line.split()
            memory[when] = tuple(int(k) for k in kib)
        else:
            query, *ms = line.split("\t")
            times[query] = [float(m) for m in ms]
    return memory, times


try:
    holder = hold()
    results = [run() for _ in range(args.runs)]
    holder.terminate()
    holder.wait()
finally:
    bus.terminate()
    xvfb.terminate()

measured = [r for r in results if r]
if not measured:
    sys.exit("no run measured")
print(f"{len(measured)} of {args.runs} runs measured, each a new instance of the program on a "
      f"{args.screen} screen with {args.trials} trials of each query after 2 warm-up "
      "trials.\n")
print("| Query (its last key timed) | Key to the grid's repaint (ms) | min | max |")
print("|---|---|---|---|")
slowest = 0.0
for query in measured[0][1]:
    runs = [times[query] for _, times in measured]
    median = statistics.median(r[0] for r in runs)
    slowest = max(slowest, median)
    print(f"| {query} | {median:.2f} | {min(r[1] for r in runs):.2f} "
          f"| {max(r[2] for r in runs):.2f} |")
print("\nMedians of the runs' medians; min and max over every trial.\n")


def mib(kib):
    return kib / 1024


print("| Memory (MiB, medians of the runs) | Private_Clean | Private_Dirty | Private "
      "| Pss | Private added | Pss added |")
print("|---|---|---|---|---|---|---|")
figures = {}
for when, label in [("alone", "main window alone"), ("opened", "table open (its first frame)"),
                    ("searched", "after the searches")]:
    clean, dirty, pss = (statistics.median(m[when][i] for m, _ in measured) for i in range(3))
    private = statistics.median(sum(m[when][:2]) for m, _ in measured)
    added = statistics.median(sum(m[when][:2]) - sum(m["alone"][:2]) for m, _ in measured)
    pss_added = statistics.median(m[when][2] - m["alone"][2] for m, _ in measured)
    figures[when] = added
    print(f"| {label} | {mib(clean):.2f} | {mib(dirty):.2f} | {mib(private):.2f} "
          f"| {mib(pss):.2f} | {mib(added):.2f} | {mib(pss_added):.2f} |")

print("\n| Target | Met | Figures |\n|---|---|---|")
frame = 1000 / 60
print(f"| a key in the search field to the grid's repaint within a 60 Hz frame "
      f"| {'yes' if slowest <= frame else 'no'} | {slowest:.2f} ms (slowest query) vs "
      f"{frame:.1f} ms |")
for when, what in [("opened", "with the table open"), ("searched", "after searching")]:
    added = mib(figures[when])
    print(f"| private memory {what} at most 2 MiB above the main window alone "
          f"| {'yes' if added <= 2 else 'no'} | {added:.2f} MiB vs 2.00 MiB |")
