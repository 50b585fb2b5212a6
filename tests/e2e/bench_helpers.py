"""The benchmarks' X helpers (bench/mapwait, keywait, enterwait, tablewait) end the program
they started when they end, however they end: each is killed with SIGKILL while its program
runs, and then the program must be gone and the helper's output pipe, which the program
inherited, must reach its end. The program is `cat` reading a pipe that this script holds
open, so that it would run on for ever by itself and never maps a window.

    PYTHONPATH=tests/support python3 -m pytest -q tests/e2e/bench_helpers.py \\
        --program FOLDER-OF-THE-HELPERS/mapwait"""

import os
import select
import signal
import subprocess
import time

import pytest

import xsession

HELPERS = [
    ("mapwait", ["mapwait", "cat"]),
    ("mapwait --first-frame", ["mapwait", "--first-frame", "cat"]),
    ("keywait", ["keywait", "F1", "cat"]),
    ("enterwait", ["enterwait", "1", "cat", "cat"]),
    ("tablewait", ["tablewait", "1", "cat"]),
]


def children(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as listed:
        return [int(child) for child in listed.read().split()]


def running(pid):
    """Whether the process is there and not merely waiting to be reaped."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rpartition(")")[2].split()[0] != "Z"
    except FileNotFoundError:
        return False


def ends(pipe, timeout):
    """Whether the pipe reaches its end (no writer left) within timeout seconds."""
    deadline = time.monotonic() + timeout
    while (left := deadline - time.monotonic()) > 0:
        if select.select([pipe], [], [], left)[0] and not os.read(pipe.fileno(), 4096):
            return True
    return False


@pytest.fixture(scope="module")
def display():
    env = dict(os.environ)
    server = xsession.start_x_server(env)
    yield env
    server.terminate()
    server.wait()


@pytest.mark.parametrize("name, command", HELPERS, ids=[name for name, _ in HELPERS])
def test_a_killed_helper_ends_its_program(display, program_path, name, command):
    folder = os.path.dirname(program_path)
    helper = subprocess.Popen([os.path.join(folder, command[0]), *command[1:]], env=display,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    program = xsession.wait_for(f"{name}'s program", lambda: children(helper.pid))[0]
    helper.kill()
    helper.wait()
    try:
        assert ends(helper.stdout, 10), f"{name} killed: its output pipe ends"
        assert xsession.eventually(lambda: not running(program), 10), \
            f"{name} killed: its program is gone"
    finally:
        if running(program):
            os.kill(program, signal.SIGKILL)
        helper.stdin.close()
        helper.stdout.close()
