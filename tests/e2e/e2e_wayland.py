"""The built program in a Wayland session (weston 10 and its desktop shell).

Where XWayland is there and no platform is named, the program runs as an X client, so that
its windows open where it places them: the character table beside the main window, clear of
the four fields. Where the user names the Wayland platform, or no X server is there, it runs
on Wayland, where the compositor places every window itself.

weston runs on its X11 backend inside a private Xvfb, through which xdotool's keys reach
weston's clients; weston's debug protocol (`weston-debug scene-graph`) tells its surfaces and
where it put them; AT-SPI, on a private session bus, tells the fields. Run it as CTest does:

    ASCII_TABLICA=build-dev/app/ascii-tablica PYTHONPATH=tests/support \\
        /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/e2e/e2e_wayland.py

With ASCII_TABLICA_SCREENSHOTS=FOLDER the XWayland case saves the screen around both windows
as FOLDER/weston.png (docs/screenshots/weston.png is one, brought down to 96 colours with
`convert weston.png -strip +dither -colors 96 PNG8:weston.png`)."""

import itertools
import os
import random
import re
import subprocess
from dataclasses import dataclass

import pytest

from xsession import Display, end_processes, find, start_x_server, wait_for

# pyatspi calls deprecated functions of libatspi's.
pytestmark = pytest.mark.filterwarnings("ignore:Atspi.*is deprecated:DeprecationWarning")

PROGRAM = os.path.abspath(os.environ.get("ASCII_TABLICA", "ascii-tablica"))
# Wide enough for the table beside the main window.
SCREEN = (1920, 1080)
FIELDS = ("Znak", "Broj", "Binarni zapis", "Kraći zapis")

sockets = itertools.count()


@dataclass(frozen=True)
class Rect:
    left: int
    top: int
    width: int
    height: int

    @property
    def right(self):
        return self.left + self.width

    @property
    def bottom(self):
        return self.top + self.height

    def intersects(self, other):
        return (self.left < other.right and other.left < self.right and
                self.top < other.bottom and other.top < self.bottom)

    def inside(self, other):
        return (other.left <= self.left and other.top <= self.top and
                self.right <= other.right and self.bottom <= other.bottom)


SCREEN_RECT = Rect(0, 0, *SCREEN)


class Processes:
    """Processes started for a test, ended (the last first) when it leaves."""

    def __init__(self):
        self.running = []

    def start(self, command, env, **options):
        for stream in ("stdin", "stdout", "stderr"):
            options.setdefault(stream, subprocess.DEVNULL)
        process = subprocess.Popen(command, env=env, **options)
        self.running.append(process)
        return process

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        end_processes(self.running)
        return False


@dataclass
class Session:
    """A private HOME and XDG_RUNTIME_DIR, an Xvfb (env["DISPLAY"]) and a session bus with
    the accessibility bus on it."""
    env: dict
    home: str

    def key(self, name):
        """A key pressed on the Xvfb, which weston hands to the client it has focused."""
        subprocess.run(["xdotool", "key", name], env=self.env, check=True, timeout=30)


@pytest.fixture(scope="module")
def session(tmp_path_factory):
    home = tmp_path_factory.mktemp("home")
    runtime = home / "runtime"
    runtime.mkdir(mode=0o700)
    env = {k: v for k, v in os.environ.items()
           if k not in ("AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY",
                        "QT_QPA_PLATFORM", "SESSION_MANAGER", "WAYLAND_DISPLAY",
                        "XDG_SESSION_TYPE")}
    env.update(HOME=str(home), XDG_RUNTIME_DIR=str(runtime), LANG="C.UTF-8", NO_AT_BRIDGE="0")
    with Processes() as processes:
        processes.running.append(start_x_server(env, size="{}x{}".format(*SCREEN)))
        bus = processes.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env,
                              stdout=subprocess.PIPE)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        processes.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env)
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=env, capture_output=True).returncode == 0)
        processes.start(["/usr/libexec/at-spi2-registryd"], env)
        # pyatspi, imported after this, reads these buses (and this Xvfb, which names none).
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        os.environ.update(DISPLAY=env["DISPLAY"],
                          DBUS_SESSION_BUS_ADDRESS=env["DBUS_SESSION_BUS_ADDRESS"])
        import pyatspi

        wait_for("the accessibility registry",
                 lambda: pyatspi.Registry.getDesktop(0).childCount >= 0)
        yield Session(env, str(home))


@pytest.fixture
def processes():
    with Processes() as running:
        yield running


@dataclass
class Toplevel:
    role: str
    pid: int
    title: str
    rect: Rect


class Weston:
    """weston with its desktop shell on the session's Xvfb, with XWayland or without; env is
    a Wayland client's (with DISPLAY only where XWayland is there)."""

    def __init__(self, session, processes, xwayland):
        socket = f"wayland-{next(sockets)}"
        log = os.path.join(session.home, socket + ".log")
        # Windows shown at once, without the desktop shell's fading and zooming, on a plain
        # background.
        config = os.path.join(session.home, "weston.ini")
        with open(config, "w") as ini:
            ini.write("[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
                      "background-image=\nbackground-color=0xff4c5a66\n")
        processes.start(["weston", "--backend=x11-backend.so", "--width={}".format(SCREEN[0]),
                         "--height={}".format(SCREEN[1]), "--use-pixman", f"--config={config}",
                         "--debug", f"--socket={socket}", f"--log={log}",
                         *(["--xwayland"] if xwayland else [])], session.env)
        self.env = {k: v for k, v in session.env.items() if k != "DISPLAY"}
        self.env.update(WAYLAND_DISPLAY=socket, XDG_SESSION_TYPE="wayland")
        if xwayland:
            def display():
                with open(log) as text:
                    found = re.search(r"xserver listening on display (:\d+)", text.read())
                return found and found.group(1)

            self.env["DISPLAY"] = wait_for("XWayland's display", display)
            # weston starts XWayland for its first X client.
            wait_for("XWayland", lambda: subprocess.run(
                ["xdpyinfo"], env=self.env, capture_output=True).returncode == 0)
        wait_for("weston's desktop shell", lambda: "panel for output" in self.scene_graph())

    def scene_graph(self):
        return subprocess.run(["weston-debug", "scene-graph"], env=self.env, check=True,
                              capture_output=True, text=True, timeout=30).stdout

    def toplevels(self):
        """The top-level windows on weston's screen, the topmost first."""
        return [Toplevel(role, int(pid), title, Rect(int(x0), int(y0), int(x1) - int(x0),
                                                      int(y1) - int(y0)))
                for role, pid, title, x0, y0, x1, y1 in re.findall(
                    r"\(role ([^,]+), PID (\d+), surface ID \d+, top-level window '([^']*)'"
                    r".*\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)",
                    self.scene_graph())]

    def wayland_window(self, program, title):
        """The program's xdg_toplevel of that title, once there is one."""
        return wait_for(f"the Wayland window '{title}'", lambda: next(
            (t for t in self.toplevels() if t.role == "xdg_toplevel" and t.pid == program.pid
             and t.title == title), None))


def start_program(processes, env, arguments=()):
    return processes.start([PROGRAM, *arguments], dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                           stderr=None)


def fields_of(program):
    """The program's four fields over AT-SPI, once it is there."""
    import pyatspi

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        return next((app for app in (desktop.getChildAtIndex(i)
                                     for i in range(desktop.childCount))
                     if app is not None and app.get_process_id() == program.pid), None)

    app = wait_for("the program on the accessibility bus", application)
    return [wait_for(name, lambda name=name: find(app, "text", name)) for name in FIELDS]


def open_table(session, program):
    """F2 in the main window once its first field has the keyboard."""
    import pyatspi

    znak = fields_of(program)[0]
    wait_for("the focus in Znak", lambda: znak.getState().contains(pyatspi.STATE_FOCUSED))
    session.key("F2")


def x_rect(display, window):
    """A window's own area (its frame left out) on its X screen."""
    info = subprocess.run(["xwininfo", "-id", window], env=display.env, check=True,
                          capture_output=True, text=True, timeout=30).stdout
    value = {key: int(n) for key, n in re.findall(
        r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
    return Rect(value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"],
                value["Height"])


def placed(weston, x, window, title):
    """A window's area on XWayland's screen once weston has placed it: weston frames an X
    window at the screen's corner, then moves the frame to where it shows the window."""
    def probe():
        tree = subprocess.run(["xwininfo", "-tree", "-id", window], env=x.env, check=True,
                              capture_output=True, text=True, timeout=30).stdout
        frame = x_rect(x, re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1))
        return any(t.title == title and t.role != "xdg_toplevel" and
                   (t.rect.left, t.rect.top) == (frame.left, frame.top)
                   for t in weston.toplevels()) and x_rect(x, window)

    return wait_for(f"weston to place '{title}'", probe)


@dataclass
class OnXWayland:
    weston: Weston
    program: subprocess.Popen
    main: Rect
    fields: list
    table: Rect


@pytest.fixture(scope="module")
def on_xwayland(session):
    """The program started in the Wayland session with XWayland and no platform named, and
    its table opened with F2; the windows and fields as X shows them."""
    import pyatspi

    with Processes() as processes:
        weston = Weston(session, processes, xwayland=True)
        program = start_program(processes, weston.env)
        x = Display(weston.env)
        main = x.window("ASCII tablica")
        open_table(session, program)
        table = placed(weston, x, x.window("Tablica znakova"), "Tablica znakova")
        # Qt knows the window's place only as far as the window manager tells it: the fields'
        # places within the window, as Qt has them, are moved to the window's place in X.
        main_rect = placed(weston, x, main, "ASCII tablica")
        fields = fields_of(program)
        window = wait_for("the main window", lambda: find(fields[0].getApplication(), "frame",
                                                          "ASCII tablica"))
        origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        places = [field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for field in fields]
        fields = [Rect(main_rect.left + place.x - origin.x, main_rect.top + place.y - origin.y,
                       place.width, place.height) for place in places]
        folder = os.environ.get("ASCII_TABLICA_SCREENSHOTS")
        if folder:
            left = max(min(main_rect.left, table.left) - 48, 0)
            top = max(min(main_rect.top, table.top) - 48, 0)
            right = min(max(main_rect.right, table.right) + 48, SCREEN[0])
            bottom = min(max(main_rect.bottom, table.bottom) + 48, SCREEN[1])
            subprocess.run(["import", "-window", "root", "-crop",
                            f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                            os.path.join(folder, "weston.png")], env=session.env, check=True,
                           timeout=60)
        yield OnXWayland(weston, program, main_rect, fields, table)


def test_xwayland_the_program_is_an_x_client(on_xwayland):
    # Its windows are in XWayland's X tree (the fixture found them there); weston shows them
    # as XWayland's surfaces, none as the program's own Wayland window.
    toplevels = on_xwayland.weston.toplevels()
    titles = {t.title for t in toplevels if t.role != "xdg_toplevel"}
    assert {"ASCII tablica", "Tablica znakova"} <= titles, toplevels
    assert not [t for t in toplevels if t.pid == on_xwayland.program.pid], toplevels


def test_xwayland_the_table_leaves_the_fields_clear(on_xwayland):
    covered = [name for name, field in zip(FIELDS, on_xwayland.fields)
               if on_xwayland.table.intersects(field)]
    assert not covered, f"the table {on_xwayland.table} covers {covered}"


# weston's X window manager neither sets _NET_FRAME_EXTENTS nor sends a ConfigureNotify after
# framing a window: the program reads the frame (a 27 px title bar) from the X tree.
def test_xwayland_the_table_lies_inside_the_screen(on_xwayland):
    assert on_xwayland.table.inside(SCREEN_RECT), f"the table {on_xwayland.table}"


def runs_on_wayland(session, weston, program):
    """Waits for the program's main window and, after F2, its table as weston's
    xdg_toplevels, and tells where weston put them."""
    main = weston.wayland_window(program, "ASCII tablica")
    open_table(session, program)
    table = weston.wayland_window(program, "Tablica znakova")
    print(f"weston put the main window at {main.rect}, the table at {table.rect}")


@pytest.mark.parametrize("variables, arguments", [
    pytest.param({"QT_QPA_PLATFORM": "wayland"}, [], id="QT_QPA_PLATFORM=wayland"),
    pytest.param({}, ["-platform", "wayland"], id="-platform wayland"),
])
def test_the_platform_that_the_user_names_is_kept(session, processes, variables, arguments):
    weston = Weston(session, processes, xwayland=True)
    program = start_program(processes, dict(weston.env, **variables), arguments)
    runs_on_wayland(session, weston, program)
    assert not Display(weston.env).windows("ASCII tablica", visible=False), \
        "the program has a window on XWayland too"


def free_x_display():
    """A display number that no X server has taken."""
    return next(f":{n}" for n in range(random.randrange(900, 950), 1000)
                if not os.path.exists(f"/tmp/.X{n}-lock") and
                not os.path.exists(f"/tmp/.X11-unix/X{n}"))


@pytest.mark.parametrize("display", [
    pytest.param(None, id="no DISPLAY"),
    pytest.param("not there", id="DISPLAY of no X server"),
])
def test_on_wayland_alone_the_program_runs_on_wayland(session, processes, display):
    weston = Weston(session, processes, xwayland=False)
    env = dict(weston.env)
    if display:
        env["DISPLAY"] = free_x_display()
    program = start_program(processes, env)
    runs_on_wayland(session, weston, program)
    assert program.poll() is None
