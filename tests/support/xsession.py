"""The X session that every end-to-end test script runs on.

Every script imports this module plainly (`import xsession`) and runs under pytest, whose
fixtures (e2e_fixtures.py beside this file) start the session; CTest puts this folder on
PYTHONPATH and runs each script as `python3 -m pytest -q SCRIPT --program PATH`.

What it holds:
- `wait_for(what, probe)` waits until probe() gives something true and gives it back, or
  raises TimeoutError; `eventually(probe)` says whether that happened in time;
- `start_x_server(env)` starts Xvfb on a free display (with -noreset), and
  `load_croatian_keymap(env)` puts the Croatian letters on spare keycodes;
- `Display`: an X display's environment and what the tests do on it (xdotool, the
  windows of a title, closing a window as a window manager does, the stacking order);
- `Desktop`: a Display of its own, with a private HOME, session bus and accessibility bus
  (AT-SPI), and every process started on it ended with it; `Desktop.application(name)`
  and `descendants(node)` read the accessibility tree.

The Wine session (winesession.py beside this file) builds its display with the same calls.
Nothing here reads the command line."""

import ctypes
import os
import random
import shutil
import subprocess
import tempfile
import time

TIMEOUT = 30.0

# Spare keycodes carry the Croatian letters, so that xdotool types them as real keys rather
# than remapping a key for each character, which races the program's keymap update. Wine
# reads the keymap when it starts: load it before the first Wine process.
CROATIAN_KEYS = ["keycode 93 = ccaron Ccaron", "keycode 97 = cacute Cacute",
                 "keycode 103 = dstroke Dstroke", "keycode 120 = scaron Scaron",
                 "keycode 132 = zcaron Zcaron"]

def wait_for(what, probe, timeout=TIMEOUT):
    """What probe() gives once it is true, tried every 50 ms; TimeoutError after timeout
    seconds. An exception from probe counts as "not yet": the accessibility tree and the
    windows change under the probe while windows come and go."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except Exception:
            found = None
        if found:
            return found
        if time.monotonic() >= deadline:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(0.05)


def eventually(probe, timeout=TIMEOUT):
    """Whether probe() comes true within timeout seconds."""
    try:
        wait_for("a condition", probe, timeout)
        return True
    except TimeoutError:
        return False


def start_x_server(env, detached=False, size="1024x768"):
    """Starts Xvfb (of that size, 24 bits, no TCP, -noreset) on a free display, sets
    env["DISPLAY"] and gives back its process once it answers. Each display is taken through
    its lock file, which Xvfb makes only when given the number (with -displayfd, servers
    starting at the same moment can share one number). A detached server is in a session of
    its own, with no pipes to this process, so that it can outlive it."""
    first = random.randrange(100, 900)
    for display in range(first, first + 50):
        env["DISPLAY"] = f":{display}"
        # Without -noreset the server resets whenever its last client leaves: the keymap
        # would be undone, and a client connecting meanwhile is refused.
        server = subprocess.Popen(["Xvfb", env["DISPLAY"], "-screen", "0", f"{size}x24",
                                   "-nolisten", "tcp", "-noreset"], env=env,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, start_new_session=detached)

        def answers():
            if server.poll() is not None:
                return "gone"  # the display was taken
            with open(f"/tmp/.X{display}-lock") as owner:
                mine = int(owner.read().strip()) == server.pid
            return mine and subprocess.run(["xdpyinfo"], env=env,
                                           capture_output=True).returncode == 0

        try:
            if wait_for("the X server", answers, 10) is True:
                return server
        except TimeoutError:
            pass
        server.kill()
        server.wait()
    raise TimeoutError("no X server answered")


def load_croatian_keymap(env):
    subprocess.run(["xmodmap", *sum((["-e", key] for key in CROATIAN_KEYS), [])], env=env,
                   check=True)


def xlib():
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


def end_processes(processes):
    """Ends the processes, the last started first: asked to end, then killed after 5 s."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Display:
    """An X display, given by the environment its programs run with (env["DISPLAY"])."""

    def __init__(self, env):
        self.env = env

    def xdotool(self, *arguments, check=True, timeout=TIMEOUT):
        """Runs xdotool and gives its output; with check, a failure raises
        CalledProcessError; a hang raises TimeoutExpired."""
        return subprocess.run(["xdotool", *arguments], env=self.env, check=check,
                              capture_output=True, text=True, timeout=timeout).stdout.strip()

    def windows(self, title, visible=True):
        """The ids (texts, as xdotool gives them) of the windows with exactly this title."""
        return self.xdotool("search", *(["--onlyvisible"] if visible else []), "--name",
                            f"^{title}$", check=False).split()

    def window(self, title, besides=(), timeout=TIMEOUT):
        """The first (visible) window of that title but those given, once there is one."""
        return wait_for(f"the window '{title}'", lambda: next(
            (w for w in self.windows(title) if w not in besides), None), timeout)

    def close_window(self, window_id):
        """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
        x11 = xlib()
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                   ctypes.c_long, ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                        ("pad", ctypes.c_long * 12)]

        window_id = int(window_id)
        display = x11.XOpenDisplay(self.env["DISPLAY"].encode())
        event = ClientMessage(type=33, window=window_id, format=32,
                              message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0))
        event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(display, window_id, 0, 0, ctypes.byref(event))
        x11.XFlush(display)
        x11.XCloseDisplay(display)

    def stacking(self):
        """The windows on the root window (as numbers), from the bottom of the stack to the
        top."""
        x11 = xlib()
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        window = ctypes.c_ulong
        x11.XQueryTree.argtypes = [ctypes.c_void_p, window, ctypes.POINTER(window),
                                   ctypes.POINTER(window),
                                   ctypes.POINTER(ctypes.POINTER(window)),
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


class Desktop(Display):
    """An Xvfb of its own with the Croatian keymap, a private HOME and session bus, and
    (with accessibility) the accessibility bus on it; os.environ is pointed at the buses so
    that pyatspi, imported afterwards, reads this desktop. One per process: pyatspi cannot
    be pointed at another bus later. Use it as a context manager: leaving it ends every
    process started on it and removes the HOME."""

    def __init__(self, accessibility=True):
        self.home = tempfile.mkdtemp(prefix="ascii-tablica-e2e-")
        self.processes = []
        env = {k: v for k, v in os.environ.items()
               if k not in ("AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "SESSION_MANAGER",
                            "DBUS_SESSION_BUS_ADDRESS")}
        super().__init__(env)
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8", NO_AT_BRIDGE="0")
        try:
            self.processes.append(start_x_server(env))
            load_croatian_keymap(env)
            bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                             stdout=subprocess.PIPE)
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
            if accessibility:
                self.start_accessibility_bus()
            os.environ.update(env)
            if accessibility:
                import pyatspi  # here, after the environment points at the private buses

                wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0)
                         is not None and pyatspi.Registry.getDesktop(0).childCount >= 0)
        except BaseException:
            self.stop()
            raise

    def start_accessibility_bus(self):
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        # The accessibility bus must answer before the program starts, or the program may
        # never register on it.
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True).returncode == 0)
        self.start(["/usr/libexec/at-spi2-registryd"])

    def start(self, command, env=None, **options):
        """Starts a process on this desktop (its standard error discarded unless options say
        otherwise), ended when the desktop stops."""
        options.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(command, env=self.env if env is None else env, **options)
        self.processes.append(process)
        return process

    def start_program(self, program, **variables):
        """Starts the program under test on X11 with accessibility on (the variables given
        added to its environment)."""
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   **variables)
        return self.start([program], env=env, stderr=None)

    def application(self, name="ascii-tablica", timeout=TIMEOUT):
        """The program's accessible application, once it is on the accessibility bus."""
        import pyatspi

        def found():
            root = pyatspi.Registry.getDesktop(0)
            return next((app for app in (root.getChildAtIndex(i) for i in range(root.childCount))
                         if app is not None and app.name == name), None)

        return wait_for(f"{name} on the accessibility bus", found, timeout)

    def stop(self):
        end_processes(self.processes)
        self.processes.clear()
        shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()
        return False


def descendants(node):
    """Every accessible below node, depth first."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def find(root, role, name=None):
    """The first accessible below root with that role (and name, when given), or None."""
    return next((n for n in descendants(root)
                 if n.getRoleName() == role and (name is None or n.name == name)), None)
