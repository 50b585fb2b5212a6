"""What a Windows screen reader learns of the program through UI Automation, under Wine: the
program is started in the shared Wine session, "č" and Enter are typed into its character
field, and the UI Automation client (uiaclient.exe) walks its tree from the main window.
Expected: the window's name and control type, then the four edits with their names and
values and the invokable "?" picture.

Wine 8.0 answers for the root but its first UiaNavigate below it never returns (its provider
thread calls back into the program's main thread, which waits for that thread). While that
holds, the test checks the root, checks that the walk stops exactly there, and says so; the
day the walk gets further, the tree itself is checked. Wine's trace of the client
(WINEDEBUG=+uiautomation) is kept beside the client's output.

    python3 -m pytest -q tests/windows/uia_wine.py --wine-state STATE-DIR \
        --program PATH-TO-ascii-tablica.exe --helper PATH-TO-uiaclient.exe --output-dir DIR"""

import os
import re
import subprocess

import pytest

WINDOW = (1, 1)  # any point of the main window
TEXT1 = (51, 106)
# A Qt edit is an Edit (50004), the window a Window (50032).
EDIT, WINDOW_TYPE = 50004, 50032
EXPECTED_EDITS = {"Znak": "č", "Broj": "232", "Binarni zapis": "11101000", "Kraći zapis": "E8"}


def parse(line):
    """name, control type, value and invokable of one line of the client's output."""
    fields = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', line))
    return {key: value.strip('"') for key, value in fields.items()}


@pytest.fixture(scope="module")
def walk(wine_display, program_path, helpers, output_dir):
    """The client's walk beside the program after "č" and Enter: its exit code, its lines
    and Wine's trace of it."""
    display = wine_display
    env = display.env
    output = os.path.join(output_dir, "uiaclient-output.txt")
    trace = os.path.join(output_dir, "uiaclient-trace.txt")
    process = subprocess.Popen(["wine", program_path], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = display.window("ASCII tablica")
        display.xdotool("windowfocus", "--sync", window)
        display.xdotool("mousemove", "--window", window, *map(str, TEXT1), "click", "1")
        display.xdotool("type", "--delay", "10", "č")
        display.xdotool("key", "Return")

        client_env = dict(env, WINEDEBUG="+uiautomation")
        windows_output = subprocess.run(["winepath", "-w", output], env=env, capture_output=True,
                                        text=True, timeout=60).stdout.strip()
        with open(trace, "w") as trace_file:
            result = subprocess.run(["wine", helpers["uiaclient"], "ASCII tablica",
                                     windows_output, "5"], env=client_env,
                                    stdout=subprocess.DEVNULL, stderr=trace_file, timeout=120)
        with open(output, encoding="utf-8") as f:
            lines = f.read().splitlines()
        print("uiaclient exit code %d, output:" % result.returncode, flush=True)
        for line in lines:
            print("  " + line, flush=True)
        yield result.returncode, lines, trace
    finally:
        process.kill()
        process.wait(30)


@pytest.mark.timeout(240)
def test_root(walk):
    _, lines, _ = walk
    root = parse(lines[0]) if lines else {}
    assert root.get("name") == "ASCII tablica", f"the root's name: {root.get('name')}"
    assert root.get("controltype") == str(WINDOW_TYPE), \
        f"the root is a window (control type {WINDOW_TYPE}): {root.get('controltype')}"


def test_tree(wine_display, walk):
    code, lines, trace = walk
    stopped = next((line for line in lines if line.startswith("stopped:")), None)
    if stopped:
        with open(trace, encoding="utf-8", errors="replace") as f:
            last = [line.rstrip() for line in f if "uiautomation" in line and
                    "AddRef" not in line and "Release" not in line][-3:]
        print("where Wine stops (its trace):", *("  " + line for line in last), sep="\n",
              flush=True)
        version = subprocess.run(["wine", "--version"], env=wine_display.env,
                                 capture_output=True, text=True, timeout=60).stdout.strip()
        assert code == 3 and stopped.startswith("stopped: UiaNavigate(FirstChild)") \
            and version.startswith("wine-8.0"), \
            f"known to stop here in Wine 8.0 ({version}): {stopped}; the tree below " \
            "the window is not checked"
        return

    assert code == 0 and lines[-1] == "done", f"the whole tree was walked: exit code {code}"
    nodes = [parse(line) for line in lines[1:-1]]
    edits = {node["name"]: node.get("value") for node in nodes
             if node.get("controltype") == str(EDIT)}
    assert edits == EXPECTED_EDITS, f"the four edits and their values after 'č': {edits}"
    assert any(node.get("invokable") == "true" for node in nodes), \
        "an invokable element (the '?' picture)"
