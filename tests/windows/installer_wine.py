"""The NSIS installer under Wine, in the shared Wine session: a silent install (/S) for the
current user and one for all users (/AllUsers); each time the program, its uninstaller, the
Start-menu shortcut and the "Apps & features" entry are in place, the installed program
starts, and the silent uninstall leaves none of it behind: drive C holds the same files as
before the install.

While the program installed for the user runs, a silent reinstall and a silent uninstall
fail with exit code 2 and change nothing (the uninstaller is run as its copy in the
temporary folder runs it, with "_?=", since the first process only starts that copy and
exits 0). The uninstaller run through its pages (xdotool) asks in Croatian for the
program to be closed and, answered with Cancel, removes nothing; the installer run through
its pages shows the mode page, asks in
Croatian for the program to be closed, installs once it is closed and "Retry" is chosen, and
its finish page starts the program. A last install for all users is chosen on the mode
page ("Za sve korisnike"). Each time the uninstaller carries the installer's icon.
Screenshots of the pages go to SCREENSHOT-DIR.

    python3 -m pytest -q tests/windows/installer_wine.py --wine-state STATE-DIR \
        --installer PATH-TO-setup.exe --helper PATH-TO-windowtexts.exe --output-dir DIR

Its checks let the long scenario go on after one fails (e2e_fixtures.check); the test fails
at its end if one did."""

import hashlib
import os
import re
import subprocess

import pytest

import winesession
from e2e_fixtures import check
from xsession import eventually, wait_for

# The whole scenario is one test.
pytestmark = pytest.mark.timeout(280)

KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\ascii-tablica"
TITLE = "Instalacija programa ASCII tablica"
DESCRIPTION = "Znak u četiri zapisa: znak, ASCII broj, binarni i kraći zapis"
UNINSTALL_TITLE = "Uklanjanje programa ASCII tablica"
# The uninstaller's window adds the page's name to its title; its message box does not.
ANY_UNINSTALL_PAGE = UNINSTALL_TITLE + ".*"
# A point of the finish page's picture on its left (blue there, grey on the other pages).
FINISH_PICTURE = (60, 200)


class Installer:
    """The installer and the Wine prefix it installs into."""

    def __init__(self, state, installer, windowtexts, screenshots):
        self.windowtexts = windowtexts
        self.screenshots = screenshots
        self.display = winesession.display(state)
        self.env = self.display.env
        self.drive_c = os.path.join(self.env["WINEPREFIX"], "drive_c")
        self.installer = installer
        self.version = os.path.basename(installer).split("-")[2]

    def files_on_drive_c(self):
        """Every file and folder on drive C, but the temporary folders, which Wine and the
        uninstaller use for themselves."""
        found = set()
        for folder, folders, names in os.walk(self.drive_c):
            folders[:] = [f for f in folders if f.lower() != "temp"]
            found.update(os.path.relpath(os.path.join(folder, n), self.drive_c)
                         for n in folders + names)
        return found

    def wine(self, *arguments, timeout=120):
        return subprocess.run(["wine", *arguments], env=self.env, capture_output=True,
                              timeout=timeout)

    def unix_path(self, windows_path):
        result = subprocess.run(["winepath", "-u", windows_path], env=self.env,
                                capture_output=True, text=True, timeout=60)
        return result.stdout.strip()

    def registry(self, root):
        """The values under the uninstall key, as name -> text; None without the key."""
        result = self.wine("reg", "query", rf"{root}\{KEY}", "/reg:64")
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def expand(self, variable):
        return self.wine("cmd", "/c", "echo", f"%{variable}%").stdout.decode().strip()

    def icon(self, executable):
        """The executable's first icon group, as an ICO file's bytes."""
        return subprocess.run(["wrestool", "-x", "-t14", executable], capture_output=True,
                              timeout=30).stdout

    def snapshot(self, folder):
        """Each file in the folder with a digest of its contents."""
        if not os.path.isdir(folder):
            return {}
        found = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                found[name] = hashlib.sha256(f.read()).hexdigest()
        return found

    def screenshot(self, window, name):
        os.makedirs(self.screenshots, exist_ok=True)
        path = os.path.join(self.screenshots, name)
        subprocess.run(["import", "-window", window, path], env=self.env, check=True, timeout=30)
        print("screenshot: " + path, flush=True)

    def blue_at(self, window, point):
        result = subprocess.run(["import", "-window", window, "-crop", "1x1+%d+%d" % point,
                                 "-depth", "8", "txt:-"], env=self.env, capture_output=True,
                                text=True, timeout=30)
        found = re.search(r"\((\d+),(\d+),(\d+)", result.stdout.splitlines()[-1]) \
            if result.returncode == 0 and result.stdout else None
        if not found:
            return False
        red, green, blue = (int(v) for v in found.groups())
        return blue - max(red, green) > 30

    def box_text(self, title=TITLE):
        """The text of the installer's message box, as its static controls hold it."""
        result = self.wine(self.windowtexts, title, timeout=60)
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            if line.startswith("Static: ") and len(line) > len("Static: "):
                return line[len("Static: "):]
        return None

    def uninstall_in_place(self, folder):
        """The uninstaller run in its folder as its temporary copy runs: its exit code."""
        script = os.path.join(self.drive_c, "windows", "temp", "uninstall-in-place.bat")
        with open(script, "w", newline="\r\n") as f:
            f.write(f'@"{folder}\\uninstall.exe" /CurrentUser /S _?={folder}\n')
            f.write("@exit /b %ERRORLEVEL%\n")
        return self.wine("cmd", "/c", r"C:\windows\temp\uninstall-in-place.bat").returncode

    def while_running(self, folder, folder_unix, root, shortcut, program):
        """The installer and uninstaller against the running program."""
        files, values = self.snapshot(folder_unix), self.registry(root)
        code = self.wine(self.installer, "/S").returncode
        check(code == 2, f"a silent reinstall while the program runs fails: exit code {code}")
        check(self.snapshot(folder_unix) == files and self.registry(root) == values,
              "... and changes no file and no registry value")
        code = self.uninstall_in_place(folder)
        check(code == 2, f"a silent uninstall while the program runs fails: exit code {code}")
        check(self.snapshot(folder_unix) == files and self.registry(root) == values and
              os.path.isfile(shortcut), "... and leaves every file, the shortcut and the entry")

        # The uninstaller through its pages: its question, answered with Cancel.
        others = self.display.windows(ANY_UNINSTALL_PAGE)
        uninstall = subprocess.Popen(["wine", os.path.join(folder_unix, "uninstall.exe"),
                                      "/CurrentUser"], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        window = self.display.window(ANY_UNINSTALL_PAGE, others)
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Return")  # "Ukloni" on the confirmation page
        box = self.display.window(UNINSTALL_TITLE, others + [window])
        text = self.box_text(UNINSTALL_TITLE)
        check(text is not None and text.startswith("Program ASCII tablica je otvoren."),
              f"the uninstaller asks in Croatian for the program to be closed: {text!r}")
        self.display.xdotool("windowfocus", "--sync", box)
        self.display.xdotool("key", "Escape")  # Cancel
        wait_for("the box to close", lambda: box not in self.display.windows(UNINSTALL_TITLE))
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Escape")  # closes the stopped uninstaller
        check(eventually(lambda: not self.display.windows(ANY_UNINSTALL_PAGE), 30),
              "after Cancel the uninstaller can be closed")
        uninstall.wait(30)
        check(self.snapshot(folder_unix) == files and self.registry(root) == values and
              os.path.isfile(shortcut), "... and every file, the shortcut and the entry remain")

        # The installer through its pages: the mode page, the folder, then the question.
        others = self.display.windows(TITLE)
        setup = subprocess.Popen(["wine", self.installer], env=self.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = self.display.window(TITLE, others)
        self.screenshot(window, "installer-mode.png")
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Return")
        self.display.xdotool("key", "Return")
        box = self.display.window(TITLE, others + [window])
        self.screenshot(box, "installer-running-question.png")
        text = self.box_text()
        check(text is not None and text.startswith("Program ASCII tablica je otvoren."),
              f"the installer asks in Croatian for the program to be closed: {text!r}")
        check(self.snapshot(folder_unix) == files, "... with nothing written yet")
        program.kill()
        program.wait(30)
        wait_for("the program to end", lambda: not self.display.windows("ASCII tablica"))
        self.display.xdotool("windowfocus", "--sync", box)
        self.display.xdotool("key", "Return")  # Retry, the default button
        check(eventually(lambda: self.blue_at(window, FINISH_PICTURE), 60),
              "after the program is closed and Retry chosen, the install ends on its finish page")
        self.screenshot(window, "installer-finish.png")
        check(self.snapshot(folder_unix) == files, "the same program is installed again")
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Return")  # "Kraj", with the program to be started
        started = eventually(lambda: self.display.windows("ASCII tablica"))
        check(started, "the finish page starts the program")
        try:
            code = setup.wait(60)
        except subprocess.TimeoutExpired:
            setup.kill()
            code = None
        check(code == 0, f"the installer run through its pages succeeds: exit code {code}")
        return started

    def install_through_pages(self, mode):
        """Installs for all users as chosen on the mode page; the finish page starts the
        program, which is then closed."""
        others = self.display.windows(TITLE)
        setup = subprocess.Popen(["wine", self.installer], env=self.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = self.display.window(TITLE, others)
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "alt+z")  # "Za sve korisnike"
        self.display.xdotool("key", "Return")
        self.display.xdotool("key", "Return")  # the folder page: install
        check(eventually(lambda: self.blue_at(window, FINISH_PICTURE), 60),
              f"{mode}: chosen on the mode page, the install ends on its finish page")
        self.screenshot(window, "installer-finish-all-users.png")

        def finished():
            # "Kraj"; a key that comes while the page is still being set up is lost.
            if self.display.windows(TITLE + ".*"):
                self.display.xdotool("windowfocus", "--sync", window, check=False)
                self.display.xdotool("key", "Return", check=False)
            return eventually(lambda: setup.poll() is not None, 2)

        code = setup.returncode if eventually(finished, 60) else None
        if code is None:
            setup.kill()
        check(code == 0, f"{mode}: the install through the pages succeeds: exit code {code}")
        # The program the finish page started is the installer's child: ended by its window.
        check(eventually(lambda: self.display.windows("ASCII tablica")),
              f"{mode}: the finish page starts the program")
        for program in self.display.windows("ASCII tablica"):
            self.display.close_window(program)
        wait_for("the program to end", lambda: not self.display.windows("ASCII tablica"))

    def install_and_remove(self, mode, root, folder, start_menu, through_pages=False):
        before = self.files_on_drive_c()
        if through_pages:
            self.install_through_pages(mode)
        else:
            options = ["/S"] + (["/AllUsers"] if mode.startswith("all users") else [])
            result = self.wine(self.installer, *options)
            check(result.returncode == 0, f"{mode}: the silent install succeeds")
        folder_unix, menu_unix = self.unix_path(folder), self.unix_path(start_menu)
        exe = os.path.join(folder_unix, "ascii-tablica.exe")
        uninstaller = os.path.join(folder_unix, "uninstall.exe")
        shortcut = os.path.join(menu_unix, "ASCII tablica.lnk")
        check(os.path.isfile(exe) and os.path.isfile(uninstaller),
              f"{mode}: program and uninstaller in {folder}")
        check(os.path.isfile(uninstaller) and self.icon(uninstaller) == self.icon(self.installer),
              f"{mode}: the uninstaller carries the installer's icon, the program's")
        check(sorted(os.listdir(folder_unix)) == ["ascii-tablica.exe", "uninstall.exe"]
              if os.path.isdir(folder_unix) else False, f"{mode}: nothing else in the folder")
        check(os.path.isfile(shortcut), f"{mode}: the Start-menu shortcut")
        with open(shortcut, "rb") if os.path.isfile(shortcut) else open(os.devnull, "rb") as f:
            link = f.read()
        check(DESCRIPTION.encode("utf-16-le") in link,
              f"{mode}: the shortcut's description is \"{DESCRIPTION}\"")
        values = self.registry(root) or {}
        check(values.get("DisplayName") == "ASCII tablica" and values.get("DisplayVersion") ==
              self.version and values.get("Publisher") == "Znakovi",
              f"{mode}: name, version and publisher in Apps & features ({root})")
        check(values.get("DisplayIcon", "").lower().endswith(r"\ascii-tablica.exe,0"),
              f"{mode}: the program's icon in Apps & features")
        check(values.get("QuietUninstallString", "").endswith("/S"),
              f"{mode}: a quiet uninstall command")

        # The installed program starts and shows its window.
        program = subprocess.Popen(["wine", exe], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        check(eventually(lambda: self.display.windows("ASCII tablica")),
              f"{mode}: the installed program starts")
        if mode == "current user":
            self.while_running(folder, folder_unix, root, shortcut, program)
            # The program the finish page started is Wine's child: ended by its window.
            for window in self.display.windows("ASCII tablica"):
                self.display.close_window(window)
            wait_for("the program to end", lambda: not self.display.windows("ASCII tablica"))
        program.kill()
        program.wait(30)

        # The uninstaller copies itself to a temporary folder and runs from there: wait for it.
        command = values.get("QuietUninstallString", "").replace('"', "").rsplit(" ", 2)
        result = self.wine(*command[:1], *command[1:])
        check(result.returncode == 0, f"{mode}: the silent uninstall starts")
        eventually(lambda: not os.path.exists(folder_unix) and self.registry(root) is None, 60)
        check(not os.path.exists(folder_unix), f"{mode}: the program's folder is gone")
        check(not os.path.exists(shortcut), f"{mode}: the shortcut is gone")
        check(self.registry(root) is None, f"{mode}: the Apps & features entry is gone")
        left = self.files_on_drive_c() - before
        check(not left, f"{mode}: nothing else is left on drive C {sorted(left)}")


@pytest.fixture
def state(wine_state):
    return wine_state


@pytest.fixture
def installer(installer_path):
    return installer_path


@pytest.fixture
def windowtexts(helpers):
    return helpers["windowtexts"]


@pytest.fixture
def screenshots(output_dir):
    return output_dir


def test(state, installer, windowtexts, screenshots):
    session = Installer(state, installer, windowtexts, screenshots)
    local = session.expand("LOCALAPPDATA")
    session.install_and_remove(
        "current user", "HKCU", local + r"\Programs\ASCII tablica",
        session.expand("APPDATA") + r"\Microsoft\Windows\Start Menu\Programs")
    all_users = (session.expand("ProgramW6432") + r"\ASCII tablica",
                 session.expand("ProgramData") + r"\Microsoft\Windows\Start Menu\Programs")
    session.install_and_remove("all users", "HKLM", *all_users)
    session.install_and_remove("all users, through the pages", "HKLM", *all_users,
                               through_pages=True)
