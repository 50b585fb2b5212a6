#!/usr/bin/python3
"""The built program on a real X server: typed with real X key events (xdotool), read back
through the accessibility tree (AT-SPI), its message boxes closed with their OK button, and
its windows closed the way a window manager closes them.

Usage: e2e_desktop.py PATH-TO-ascii-tablica
Every server it needs (Xvfb, a session bus, the accessibility bus) is its own and ends
with it."""

import ctypes
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PROGRAM = os.path.abspath(sys.argv[1])
TIMEOUT = 30.0
# The whole run, kept below CTest's timeout so that a hang still ends in a failure line.
RUN_TIMEOUT = 150
results = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    results.append(bool(condition))


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # the tree changes under our feet while windows come and go
            found = None
        if found:
            return found
        time.sleep(0.05)
    raise TimeoutError("timed out waiting for " + what)


def eventually(probe, timeout=TIMEOUT):
    """Whether probe comes true within the time."""
    try:
        return bool(wait_for("a condition", probe, timeout))
    except TimeoutError:
        return False


class Desktop:
    """Xvfb with a keymap that holds the Croatian letters, a private session bus and the
    accessibility bus on it."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="ascii-tablica-e2e-")
        self.processes = []
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "SESSION_MANAGER")}
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8",
                        NO_AT_BRIDGE="0")

        self.start_x_server()
        # Spare keycodes carry the Croatian letters, so xdotool types them as real keys.
        subprocess.run(["xmodmap",
                        "-e", "keycode 93 = ccaron Ccaron", "-e", "keycode 97 = cacute Cacute",
                        "-e", "keycode 103 = dstroke Dstroke", "-e", "keycode 120 = scaron Scaron",
                        "-e", "keycode 132 = zcaron Zcaron"], env=self.env, check=True)

        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        # The accessibility bus must answer before the program starts, or the program may
        # never register on it.
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True).returncode == 0)
        self.start(["/usr/libexec/at-spi2-registryd"])
        os.environ.update(self.env)

    def start_x_server(self):
        """Xvfb on a free display. Each display is taken through its lock file, which Xvfb
        makes only when given the number (with -displayfd, servers starting at the same
        moment can share one number)."""
        first = random.randrange(100, 900)
        for display in range(first, first + 50):
            self.env["DISPLAY"] = f":{display}"
            # Without -noreset the server resets whenever its last client leaves: the
            # keymap below would be undone, and a client connecting meanwhile is refused.
            server = self.start(["Xvfb", self.env["DISPLAY"], "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp", "-noreset"])

            def answers():
                if server.poll() is not None:
                    return "gone"
                with open(f"/tmp/.X{display}-lock") as owner:
                    mine = int(owner.read().strip()) == server.pid
                return mine and subprocess.run(["xdpyinfo"], env=self.env,
                                               capture_output=True).returncode == 0

            try:
                if wait_for("the X server", answers, 10) is True:
                    return
            except TimeoutError:
                pass
            server.kill()
        raise TimeoutError("no X server answered")

    def start(self, command, **options):
        process = subprocess.Popen(command, env=self.env, stderr=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def xdotool(self, *arguments, timeout=TIMEOUT):
        """Runs xdotool; a failure raises CalledProcessError, a hang TimeoutExpired."""
        return subprocess.run(["xdotool", *arguments], env=self.env, check=True,
                              capture_output=True, text=True, timeout=timeout).stdout.strip()

    def close_window(self, window_id):
        """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
        close_window(self.env, window_id)

    def stacking(self):
        """The windows on the root window, from the bottom of the stack to the top."""
        x11 = xlib()
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        window = ctypes.c_ulong
        x11.XQueryTree.argtypes = [ctypes.c_void_p, window, ctypes.POINTER(window),
                                   ctypes.POINTER(window), ctypes.POINTER(ctypes.POINTER(window)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.env["DISPLAY"].encode())
        root, parent, count = window(), window(), ctypes.c_uint()
        children = ctypes.POINTER(window)()
        x11.XQueryTree(display, x11.XDefaultRootWindow(display), ctypes.byref(root),
                       ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
        order = [children[i] for i in range(count.value)]
        if children:
            x11.XFree(children)
        x11.XCloseDisplay(display)
        return order

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.home, ignore_errors=True)


def close_window(env, window_id):
    """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
    x11 = xlib()
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 12)]

    display = x11.XOpenDisplay(env["DISPLAY"].encode())
    event = ClientMessage(type=33, window=window_id, format=32,
                          message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0))
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window_id, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def xlib():
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


class Overrun(BaseException):
    """The whole run took too long; not an Exception, so that no probe swallows it."""


def main():
    def overrun(signum, frame):
        raise Overrun(f"the run took over {RUN_TIMEOUT} s")

    signal.signal(signal.SIGALRM, overrun)
    signal.alarm(RUN_TIMEOUT)
    desktop = None
    try:
        desktop = Desktop()
        run(desktop)
    except (Exception, Overrun) as error:  # a step that cannot go on ends in a failure line
        said = getattr(error, "stderr", None) or ""  # what a failed or hung command printed
        if isinstance(said, bytes):  # as TimeoutExpired keeps it, even for text
            said = said.decode(errors="replace")
        said = " ".join(said.split())
        check(False, f"{type(error).__name__}: {error}" + (f" ({said})" if said else ""))
    finally:
        signal.alarm(0)
        if desktop:
            desktop.stop()
    failed = results.count(False)
    print(f"{results.count(True)} passed, {failed} failed")
    return 1 if failed or not results else 0


def run(desktop):
    import pyatspi  # after the environment points at the private buses

    wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0) is not None
             and pyatspi.Registry.getDesktop(0).childCount >= 0)
    env = dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([PROGRAM], env=env)
    desktop.processes.append(program)

    def application():
        root = pyatspi.Registry.getDesktop(0)
        for i in range(root.childCount):
            app = root.getChildAtIndex(i)
            if app is not None and app.name == "ascii-tablica":
                return app
        return None

    app = wait_for("the program on the accessibility bus", application)

    def find(role, name):
        return next((n for n in descendants(app)
                     if n.getRoleName() == role and n.name == name), None)

    frame = wait_for("the main window", lambda: find("frame", "ASCII tablica"))
    fields = [wait_for(name, lambda name=name: find("text", name))
              for name in ("Znak", "Broj", "Binarni zapis", "Kraći zapis")]

    def texts():
        return [f.queryText().getText(0, -1) for f in fields]

    check(texts() == ["", "", "", ""], "the four fields start empty")
    # The accessibility tree can show the window before the X server maps it, and a window
    # that is not mapped cannot take the focus.
    window = desktop.xdotool("search", "--sync", "--onlyvisible", "--name",
                             "^ASCII tablica$").split()[0]
    desktop.xdotool("windowfocus", "--sync", window)
    check(eventually(lambda: fields[0].getState().contains(pyatspi.STATE_FOCUSED)),
          "the focus is in Text1 at start")

    desktop.xdotool("type", "--delay", "40", "č")
    desktop.xdotool("key", "Return")
    wait_for("the cascade of 'č'", lambda: texts()[3] == "E8")
    check(texts() == ["č", "232", "11101000", "E8"], "'č' typed as a real key, then Enter")

    # Ctrl+A and Ctrl+C work in the character field; the number fields keep out what is not
    # their digit, Ctrl+V included.
    desktop.xdotool("key", "ctrl+a", "ctrl+c")
    desktop.xdotool("key", "Tab")
    wait_for("the focus in Text2", lambda: fields[1].getState().contains(pyatspi.STATE_FOCUSED))
    fields[1].queryEditableText().setTextContents("")
    desktop.xdotool("type", "--delay", "40", "1a0-0 0")
    desktop.xdotool("key", "ctrl+v")
    check(eventually(lambda: texts()[1] == "1000"), "Text2 admits only digits")

    desktop.xdotool("key", "Return")
    seen = []
    for expected in ("POZOR", "POZOR"):
        box = wait_for("a message box", lambda: next(
            (n for n in descendants(app) if n.getRoleName() == "alert"), None))
        label = next(n for n in descendants(box) if n.getRoleName() == "label" and n.name)
        seen.append((box.name, label.name, texts()))
        ok = next(n for n in descendants(box) if n.getRoleName() == "push button")
        check(ok.name == "U redu", "the box has one OK button, in Croatian")
        ok.queryAction().doAction(0)
        wait_for("the box to close", lambda box=box: not any(
            n.getRoleName() == "alert" and n.name == box.name for n in descendants(app)))
    check([s[0] for s in seen] == ["POZOR", "POZOR"], "two range warnings for 1000")
    check(all(s[1] == "ASCII kod nije u rasponu od 32 do 255 !" for s in seen),
          "the range warning's text")
    check(seen[0][2] == ["", "1000", "", ""], "the other fields are empty at the first warning")
    check(seen[1][2] == ["", "1000", "1111101000", ""], "Text3 is written by the second one")
    wait_for("the cascade's end", lambda: texts()[1] == "")
    check(texts() == ["", "", "1111101000", ""], "the cascade of 1000 ends as it should")

    def close_box():
        box = wait_for("a message box", lambda: next(
            (n for n in descendants(app) if n.getRoleName() == "alert"), None))
        next(n for n in descendants(box) if n.getRoleName() == "push button").queryAction() \
            .doAction(0)
        wait_for("the box to close", lambda: not any(
            n.getRoleName() == "alert" for n in descendants(app)))

    # A number wider than its field shows from its first digit; the field typed in keeps its
    # cursor at the end.
    desktop.xdotool("windowfocus", "--sync", window)
    desktop.xdotool("key", "Tab", "Tab")
    wait_for("the focus in Text4", lambda: fields[3].getState().contains(pyatspi.STATE_FOCUSED))
    desktop.xdotool("type", "--delay", "40", "FFFF")
    desktop.xdotool("key", "Return")
    close_box()
    wait_for("the cascade of FFFF", lambda: texts()[1] == "65535")
    check(texts() == ["", "65535", "1" * 16, "FFFF"], "'FFFF' and Enter in Text4")
    carets = [f.queryText().caretOffset for f in fields]
    check(carets[1:] == [0, 0, 4], f"written fields show their start, Text4 keeps its cursor "
          f"(carets {carets})")

    # The keyboard alone: F1 opens the Info window, Escape closes it; a screen reader presses
    # the "?", and Enter closes the window again.
    image = wait_for("the '?' button", lambda: find("push button", "Info"))
    desktop.xdotool("windowfocus", "--sync", window)
    desktop.xdotool("key", "F1")
    check(eventually(lambda: find("frame", "Info")), "F1 opens the Info window")
    info = desktop.xdotool("search", "--sync", "--name", "^Info$").split()[0]
    desktop.xdotool("windowfocus", "--sync", info)
    desktop.xdotool("key", "Escape")
    check(eventually(lambda: find("frame", "Info") is None), "Escape closes the Info window")
    press = image.queryAction()
    names = [press.getName(i) for i in range(press.nActions)]
    check(names == ["Press"], f"the '?' has one press action ({names})")
    check(press.getKeyBinding(0) == "F1", "the press action names F1 as its key")
    press.doAction(0)
    check(eventually(lambda: find("frame", "Info")), "pressing the '?' opens the Info window")
    info = desktop.xdotool("search", "--sync", "--name", "^Info$").split()[0]
    desktop.xdotool("windowfocus", "--sync", info)
    desktop.xdotool("key", "Return")
    check(eventually(lambda: find("frame", "Info") is None), "Enter closes the Info window")

    # The Info window opens from the "?" picture and outlives the main window.
    desktop.xdotool("windowfocus", "--sync", window)
    extents = image.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    desktop.xdotool("mousemove", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1")
    check(eventually(lambda: find("frame", "Info")), "a click on '?' opens the Info window")
    info = int(desktop.xdotool("search", "--sync", "--onlyvisible", "--name", "^Info$").split()[0])

    # Without a window manager nothing but the program itself restacks its windows.
    def above(upper, lower):
        order = desktop.stacking()
        return upper in order and lower in order and order.index(upper) > order.index(lower)

    desktop.xdotool("windowraise", window)
    wait_for("the main window above the Info window", lambda: above(int(window), info))
    desktop.xdotool("click", "1")
    check(eventually(lambda: above(info, int(window))),
          "a second click on '?' brings the Info window to the front")
    check(desktop.xdotool("search", "--onlyvisible", "--name", "^Info$").split() == [str(info)],
          "and opens no second one")

    desktop.close_window(int(window))
    wait_for("the main window to close", lambda: find("frame", "ASCII tablica") is None)
    time.sleep(0.3)
    check(program.poll() is None, "the program runs on while the Info window is open")
    desktop.close_window(info)
    try:
        code = program.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "closing the last window ends the program")


if __name__ == "__main__":
    sys.exit(main())
