"""The Wine session that the Windows tests share: an Xvfb of its own and a Wine prefix in
the build tree, as a new user has it: no font is copied into it, so that Windows' own
platform finds none of Verdana, Arial, Tahoma and Impact, nor Wine's Tahoma.

As a library (`import winesession`): `environment(state)` is the environment a Wine program
runs with in the session kept in the folder STATE-DIR, `display(state)` its display
(xsession.Display), `start(state)` and `stop(state)` start and end the session.

As a command (CTest's wine fixture, wine-qtest.sh), with this folder on PYTHONPATH:

    python3 -m winesession start STATE-DIR | stop STATE-DIR | run STATE-DIR COMMAND...

"start" takes a free display (through its lock file), starts Xvfb on it, creates the
prefix and the locales of LOCALES when they are missing and remembers both in STATE-DIR;
"run" starts COMMAND with DISPLAY, WINEPREFIX and WINEDEBUG set, under the locale that
WINE_LANG names (one of LOCALES; C.UTF-8 without it), from which Wine takes the system
locale and its code pages; "stop" ends the Wine server and the X server."""

import os
import shutil
import signal
import subprocess
import sys
import time

import xsession

# The locales that a test can run a program under, besides C.UTF-8: a Croatian and an
# English Windows (ANSI code pages 1250 and 1252, OEM 852 and 437).
LOCALES = ("hr_HR.UTF-8", "en_US.UTF-8")


def environment(state, lang=None):
    """The environment of the session's Wine programs, under the locale lang (or WINE_LANG,
    or C.UTF-8)."""
    env = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                 "LC_ALL", "LC_CTYPE"):
        env.pop(name, None)
    lang = lang or os.environ.get("WINE_LANG") or "C.UTF-8"
    env.update(WINEPREFIX=os.path.join(state, "prefix"), WINEDEBUG="-all",
               # No Mono or Gecko: nothing here needs them, and asking for them shows dialogs.
               WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64", LANG=lang)
    if lang in LOCALES:
        env["LOCPATH"] = os.path.join(state, "locales")
    # Wine keeps the host's QT_ variables from Windows programs and hands them WINEQT_ ones
    # under the QT_ name instead.
    for name, value in os.environ.items():
        if name.startswith("QT_"):
            env["WINE" + name] = value
    display_file = os.path.join(state, "display")
    if os.path.exists(display_file):
        with open(display_file) as f:
            env["DISPLAY"] = f.read().strip()
    return env


def display(state):
    """The session's display, for a test to act on."""
    return xsession.Display(environment(state))


def start_x_server(state, env):
    """Xvfb on a free display, detached so that it outlives this command; its process id
    and display are kept in the state folder for the tests and for "stop"."""
    server = xsession.start_x_server(env, detached=True)
    with open(os.path.join(state, "xvfb.pid"), "w") as f:
        f.write(str(server.pid))
    with open(os.path.join(state, "display"), "w") as f:
        f.write(env["DISPLAY"])


def make_locales(state):
    """The locales of LOCALES, made with localedef into the state folder (no root needed),
    which LOCPATH then names."""
    for lang in LOCALES:
        folder = os.path.join(state, "locales", lang)
        if not os.path.exists(os.path.join(folder, "LC_CTYPE")):
            name, charmap = lang.split(".")
            os.makedirs(os.path.dirname(folder), exist_ok=True)
            subprocess.run(["localedef", "-i", name, "-f", charmap, folder], check=True)


def start(state):
    os.makedirs(state, exist_ok=True)
    stop(state)
    make_locales(state)
    env = environment(state)
    start_x_server(state, env)
    # Wine reads the keymap when it starts: it is loaded before any Wine process runs.
    xsession.load_croatian_keymap(env)
    prefix = env["WINEPREFIX"]
    # A prefix made before (with fonts copied in) has only the older mark: it is made anew.
    if not os.path.exists(os.path.join(prefix, ".complete-as-new")):
        shutil.rmtree(prefix, ignore_errors=True)
        started = time.monotonic()
        subprocess.run(["wine", "wineboot", "-i"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=env, check=True)
        open(os.path.join(prefix, ".complete-as-new"), "w").close()
        print(f"Wine prefix created in {time.monotonic() - started:.1f} s")
    print("Wine session on display " + env["DISPLAY"])


def stop(state):
    env = environment(state)
    if os.path.exists(env["WINEPREFIX"]):
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
    pid_file = os.path.join(state, "xvfb.pid")
    if os.path.exists(pid_file):
        with open(pid_file) as f:
            pid = int(f.read().strip())
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        os.remove(pid_file)
    for name in ("display",):
        path = os.path.join(state, name)
        if os.path.exists(path):
            os.remove(path)


def main(arguments):
    if len(arguments) < 2 or arguments[0] not in ("start", "stop", "run") or \
            (arguments[0] == "run" and len(arguments) < 3):
        sys.exit(__doc__)
    command, state = arguments[0], os.path.abspath(arguments[1])
    if command == "start":
        start(state)
    elif command == "stop":
        stop(state)
    else:
        os.execvpe(arguments[2], arguments[2:], environment(state))


if __name__ == "__main__":
    main(sys.argv[1:])
