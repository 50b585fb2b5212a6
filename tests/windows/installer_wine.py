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

The welcome and finish pages show the program's own picture, and no page's title ends in the
space that NSIS's Modern UI adds. Three more parts, each run on its own:
- one-copy: an install elsewhere (/D=) and one for all users chosen on the pages (with its
  question, answered No and then Yes) each replace the installed copy, Wine's uninstaller
  list holding exactly one entry after every step; the uninstaller of a copy that no entry
  names leaves the registered copy's entry and shortcut; the quiet uninstall leaves nothing;
- quiet-uninstall: the registered uninstall commands, silent and through the pages, end with
  2 while the program runs (nothing removed) and 0 once it is closed (all removed);
- signing: with a certificate made for the test the executable, the installer and the
  uninstaller it writes are signed and time-stamped (osslsigncode verifies them); without
  one the build says that it is unsigned.

    python3 -m pytest -q tests/windows/installer_wine.py --wine-state STATE-DIR \
        --program PATH-TO-ascii-tablica.exe --installer PATH-TO-setup.exe \
        --helper PATH-TO-windowtexts.exe --output-dir DIR

(::test, ::test_one_copy, ::test_quiet_uninstall or ::test_signing after the script's name
runs one of them.) Their checks let a long scenario go on after one fails
(e2e_fixtures.check); the test fails at its end if one did."""

import hashlib
import http.server
import os
import re
import shutil
import subprocess
import tempfile
import threading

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
SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PACKAGING = os.path.join(SOURCE, "packaging", "windows")
# The picture of the welcome and finish pages, as the installer carries it.
WIZARD_PICTURE = os.path.join(SOURCE, "assets", "wizard.bmp")
WIZARD_PICTURE_2X = os.path.join(SOURCE, "assets", "wizard@2x.bmp")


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

    def pixels(self, *source):
        """An image (a file, or "-window", ID) as (width, height, bytes of RGB)."""
        command = ["import", *source] if source[0] == "-window" else ["convert", *source]
        result = subprocess.run(command + ["-depth", "8", "ppm:-"], env=self.env,
                                capture_output=True, timeout=30)
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", result.stdout)
        if result.returncode != 0 or not header:
            return None
        width, height = int(header.group(1)), int(header.group(2))
        return width, height, result.stdout[header.end():]

    @staticmethod
    def drawing(image, right=None):
        """The icon's drawing in an image (left of x = right): the box of its strongly
        coloured pixels (the red 65, the blue A), sampled on a 24 x 24 grid."""
        width, height, data = image
        right = right or width
        boxes = [(x, y) for y in range(height) for x in range(right)
                 if max(data[3 * (y * width + x):3 * (y * width + x) + 3]) -
                 min(data[3 * (y * width + x):3 * (y * width + x) + 3]) > 150]
        if not boxes:
            return None
        left, top = min(x for x, _ in boxes), min(y for _, y in boxes)
        box_width = max(x for x, _ in boxes) - left + 1
        box_height = max(y for _, y in boxes) - top + 1
        return [data[3 * ((top + j * box_height // 24) * width + left + i * box_width // 24) + c]
                for j in range(24) for i in range(24) for c in range(3)]

    def picture_difference(self, window, width=164):
        """How far the picture at the page's left differs from the program's own (the mean
        difference of the two drawings, 0 to 255; 255 without one). The page may show it
        stretched to its place (NSIS's "FitControl"), as Wine's dialog units make it; width
        is that place's at the screen's density."""
        shown, own = self.pixels("-window", window), self.pixels(WIZARD_PICTURE)
        shown = self.drawing(shown, right=width) if shown else None
        own = self.drawing(own)
        if not shown or not own:
            return 255
        return sum(abs(a - b) for a, b in zip(shown, own)) / len(own)

    def shows_own_picture(self, window, width=164):
        return self.picture_difference(window, width) < 40

    def box_text(self, title=TITLE):
        """The text of the installer's message box, as its static controls hold it."""
        result = self.wine(self.windowtexts, title, timeout=60)
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            if line.startswith("Static: ") and len(line) > len("Static: "):
                return line[len("Static: "):]
        return None

    def box_whole_text(self, title=TITLE):
        """The whole text of a message box, over as many lines as it has."""
        result = self.wine(self.windowtexts, title, timeout=60)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        start = next((i for i, line in enumerate(lines)
                      if line.startswith("Static: ") and len(line) > len("Static: ")), None)
        if start is None:
            return None
        end = next((i for i in range(start + 1, len(lines))
                    if lines[i].startswith("Button: ")), len(lines))
        return "\n".join(lines[start:end])[len("Static: "):].replace("\r", "")

    def page_text(self, text, title=TITLE):
        """Whether a control of a window titled exactly so (no trailing space) starts with
        text."""
        result = self.wine(self.windowtexts, title, timeout=60)
        return any(line.split(": ", 1)[-1].startswith(text)
                   for line in result.stdout.decode("utf-8", "replace").splitlines())

    def command_script(self, line, name):
        """A batch file that runs a command line as written (NSIS reads /D= and _?= only
        unquoted, which wine's own quoting of arguments would not keep) and ends with its
        exit code; its Windows path."""
        with open(os.path.join(self.drive_c, "windows", "temp", name), "w", newline="\r\n") as f:
            f.write(f"@{line}\n@exit /b %ERRORLEVEL%\n")
        return "C:\\windows\\temp\\" + name

    def run_command_line(self, line, name="command.bat"):
        return self.wine("cmd", "/c", self.command_script(line, name)).returncode

    def start_command_line(self, line, name="command.bat"):
        return subprocess.Popen(["wine", "cmd", "/c", self.command_script(line, name)],
                                env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def uninstall_list(self, after):
        """What Wine's own "Apps & features" lists, printed: the program's entries."""
        listing = self.wine("uninstaller", "--list").stdout.decode("utf-8", "replace")
        print(f"wine uninstaller --list, after {after}:\n{listing}", end="", flush=True)
        return [line for line in listing.splitlines() if line.endswith("|||ASCII tablica")]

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

        # The installer through its pages: welcome, the mode page, the folder, then the
        # question.
        others = self.display.windows(TITLE)
        setup = subprocess.Popen(["wine", self.installer], env=self.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = self.display.window(TITLE, others)
        check(eventually(lambda: self.shows_own_picture(window)),
              "the welcome page shows the program's picture")
        self.screenshot(window, "installer-welcome.png")
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Return")
        self.display.xdotool("key", "Return")
        self.display.xdotool("key", "Return")
        box = self.display.window(TITLE, others + [window])
        self.screenshot(box, "installer-running-question.png")
        title = self.display.xdotool("getwindowname", window)
        check(title == TITLE, f"the install page is titled {TITLE!r}, no more: {title!r}")
        text = self.box_text()
        check(text is not None and text.startswith("Program ASCII tablica je otvoren."),
              f"the installer asks in Croatian for the program to be closed: {text!r}")
        check(self.snapshot(folder_unix) == files, "... with nothing written yet")
        program.kill()
        program.wait(30)
        wait_for("the program to end", lambda: not self.display.windows("ASCII tablica"))
        self.display.xdotool("windowfocus", "--sync", box)
        self.display.xdotool("key", "Return")  # Retry, the default button
        check(eventually(lambda: self.shows_own_picture(window), 60),
              "after the program is closed and Retry chosen, the install ends on its finish "
              "page, with the program's picture")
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
        self.display.xdotool("key", "Return")  # the welcome page
        self.display.xdotool("key", "alt+z")  # "Za sve korisnike"
        self.display.xdotool("key", "Return")
        self.display.xdotool("key", "Return")  # the folder page: install
        check(eventually(lambda: self.page_text("Dovršetak instalacije"), 60),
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
        kind = "AllUsers" if root == "HKLM" else "CurrentUser"
        quiet = values.get("QuietUninstallString", "")
        check(quiet == f'"{folder}\\uninstall.exe" /{kind} /S _?={folder}',
              f"{mode}: a quiet uninstall command that names its folder with _?= (last and "
              f"unquoted, as NSIS reads it): {quiet}")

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

        # The registered command waits for the copy that it runs from the temporary folder;
        # the folder goes as soon as the uninstaller that waited has ended.
        code = self.run_command_line(values.get("QuietUninstallString", ""))
        check(code == 0, f"{mode}: the quiet uninstall command succeeds: exit code {code}")
        check(self.registry(root) is None and not os.path.exists(exe),
              f"{mode}: ... with the program and its entry removed when it ends")
        eventually(lambda: not os.path.exists(folder_unix), 10)
        check(not os.path.exists(folder_unix), f"{mode}: the program's folder is gone")
        check(not os.path.exists(shortcut), f"{mode}: the shortcut is gone")
        check(self.registry(root) is None, f"{mode}: the Apps & features entry is gone")
        left = self.files_on_drive_c() - before
        check(not left, f"{mode}: nothing else is left on drive C {sorted(left)}")

    def windows_path(self, unix_path):
        result = subprocess.run(["winepath", "-w", unix_path], env=self.env,
                                capture_output=True, text=True, timeout=60)
        return result.stdout.strip()

    def link(self, start_menu):
        return os.path.join(self.unix_path(start_menu), "ASCII tablica.lnk")

    def only_copy(self, after, root, folder, link, other_link):
        """After a step: Wine lists exactly one entry, in root, for folder; the program is
        there, its shortcut too, and the other kind of user has no entry and no shortcut."""
        entries = self.uninstall_list(after)
        values = self.registry(root) or {}
        other = self.registry("HKLM" if root == "HKCU" else "HKCU")
        check(len(entries) == 1 and values.get("InstallLocation") == folder and other is None,
              f"{after}: exactly one entry, in {root}, for {folder}: {entries}")
        check(os.path.isfile(os.path.join(self.unix_path(folder), "ascii-tablica.exe")) and
              os.path.isfile(link) and not os.path.exists(other_link),
              f"{after}: the program and its shortcut, none for the other kind of user")
        return values

    def replace_through_pages(self, replaced):
        """The install for all users chosen on the pages, over the copy in folder replaced:
        the question before it is removed, answered No (nothing changes) and then Yes; the
        pages' titles are the installer's caption alone."""
        others = self.display.windows(TITLE)
        setup = subprocess.Popen(["wine", self.installer], env=self.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = self.display.window(TITLE, others)
        for page, text, keys in (("welcome", "Dobrodošli u instalaciju", ["Return"]),
                                 ("mode", "Odaberite hoće li program", ["alt+z", "Return"]),
                                 ("folder", "Odaberite odredište za instalaciju", ["Return"])):
            check(eventually(lambda: self.page_text(text)),
                  f"the {page} page is titled {TITLE!r}, without a trailing space")
            self.display.xdotool("windowfocus", "--sync", window)
            self.display.xdotool("key", *keys)
        values = self.registry("HKCU")
        for answer in ("Tab", "Return"):  # No, then Yes (the default button)
            box = self.display.window(TITLE, others + [window])
            text = self.box_whole_text() or ""
            check(text.startswith("Program ASCII tablica već je instaliran:") and
                  f"samo za vas, u mapi {replaced}" in text and "Želite li nastaviti?" in text,
                  f"before replacing it, the installer asks in Croatian: {text!r}")
            if answer == "Tab":
                self.screenshot(box, "installer-replace-question.png")
            self.display.xdotool("windowfocus", "--sync", box)
            self.display.xdotool("key", *([answer, "Return"] if answer == "Tab" else [answer]))
            wait_for("the box to close", lambda: box not in self.display.windows(TITLE))
            if answer == "Tab":
                check(self.page_text("Odaberite odredište za instalaciju") and
                      self.registry("HKCU") == values,
                      "answered No, it stays on the folder page and removes nothing")
                self.display.xdotool("windowfocus", "--sync", window)
                self.display.xdotool("key", "Return")
        check(eventually(lambda: self.page_text("Dovršetak instalacije"), 60),
              f"the finish page is titled {TITLE!r}, without a trailing space")
        check(self.shows_own_picture(window), "... and shows the program's picture")
        self.screenshot(window, "installer-finish-replaced.png")
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Return")  # "Kraj": the program starts
        check(eventually(lambda: setup.poll() is not None, 60) and setup.returncode == 0,
              f"the install through the pages succeeds: exit code {setup.returncode}")
        wait_for("the program to start", lambda: self.display.windows("ASCII tablica"))
        for program in self.display.windows("ASCII tablica"):
            self.display.close_window(program)
        wait_for("the program to end", lambda: not self.display.windows("ASCII tablica"))

    def wizard_pictures_in_use(self):
        """The pictures that running installers have unpacked for their welcome and finish
        pages ($PLUGINSDIR\\modern-wizard.bmp in the temporary folder), as bytes."""
        found = []
        for folder, _, names in os.walk(self.drive_c):
            if "modern-wizard.bmp" in names and "temp" in folder.lower():
                with open(os.path.join(folder, "modern-wizard.bmp"), "rb") as f:
                    found.append(f.read())
        return found

    def picture_at_192_dpi(self):
        """At 192 dpi the installer takes the picture drawn at twice the pixels, not the 96-dpi
        one stretched. Wine reads the density from the registry when a program starts:
        it is set back once the installer has started."""
        desktop = r"HKCU\Control Panel\Desktop"
        others = self.display.windows(TITLE)
        self.wine("reg", "add", desktop, "/v", "LogPixels", "/t", "REG_DWORD", "/d", "192", "/f")
        try:
            setup = subprocess.Popen(["wine", self.installer], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            window = self.display.window(TITLE, others)
        finally:
            self.wine("reg", "add", desktop, "/v", "LogPixels", "/t", "REG_DWORD", "/d", "96",
                      "/f")
        check(eventually(lambda: self.shows_own_picture(window, 328)),
              "at 192 dpi the welcome page shows the program's picture")
        self.screenshot(window, "installer-welcome-192dpi.png")
        with open(WIZARD_PICTURE_2X, "rb") as f:
            drawn = f.read()
        check(self.wizard_pictures_in_use() == [drawn],
              "... the one drawn at twice the pixels (wizard@2x.bmp), not the 96-dpi one "
              "stretched")
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Escape")  # Cancel, then Yes to "really?"
        box = self.display.window(TITLE, others + [window])
        self.display.xdotool("windowfocus", "--sync", box)
        self.display.xdotool("key", "Return")
        check(eventually(lambda: setup.poll() is not None, 30), "... and the installer closes")

    def one_copy(self, user, all_users):
        """Installing again elsewhere, or for the other kind of user, replaces the installed
        copy; an uninstaller of a copy that is not registered leaves the entry and the
        shortcut of the one that is; the quiet uninstall leaves nothing."""
        (user_folder, user_menu), (all_folder, all_menu) = user, all_users
        user_link, all_link = self.link(user_menu), self.link(all_menu)
        before = self.files_on_drive_c()
        setup = self.windows_path(self.installer)
        self.picture_at_192_dpi()

        code = self.wine(self.installer, "/S").returncode
        check(code == 0, f"a silent install for the user: exit code {code}")
        self.only_copy("the install", "HKCU", user_folder, user_link, all_link)

        elsewhere = r"C:\ASCII tablica"
        code = self.run_command_line(f'"{setup}" /S /D={elsewhere}')
        check(code == 0, f"a silent install into {elsewhere}: exit code {code}")
        self.only_copy("the install elsewhere", "HKCU", elsewhere, user_link, all_link)
        check(not os.path.exists(self.unix_path(user_folder)), f"{user_folder} is gone")

        self.replace_through_pages(elsewhere)
        values = self.only_copy("the install for all users", "HKLM", all_folder, all_link,
                                user_link)
        check(not os.path.exists(self.unix_path(elsewhere)), f"{elsewhere} is gone")

        # A copy that no entry names (as an earlier version could leave one behind).
        stray = r"C:\ASCII tablica - stara kopija"
        shutil.copytree(self.unix_path(all_folder), self.unix_path(stray))
        code = self.run_command_line(f'"{stray}\\uninstall.exe" /AllUsers /S _?={stray}')
        check(code == 0, f"the uninstaller of the copy in {stray}: exit code {code}")
        check(eventually(lambda: not os.path.exists(self.unix_path(stray)), 10),
              "... removes that copy")
        self.only_copy("the stray copy's uninstall", "HKLM", all_folder, all_link, user_link)

        code = self.run_command_line(values.get("QuietUninstallString", ""))
        check(code == 0, f"the quiet uninstall command: exit code {code}")
        entries = self.uninstall_list("the uninstall")
        check(not entries and self.registry("HKLM") is None and not os.path.exists(all_link),
              f"after it no entry and no shortcut are left: {entries}")
        eventually(lambda: not self.files_on_drive_c() - before, 10)
        left = self.files_on_drive_c() - before
        check(not left, f"nothing else is left on drive C {sorted(left)}")

    def quiet_uninstall(self, folder, start_menu):
        """The registered uninstall commands end with the uninstall's own exit code: 2 while
        the program runs (nothing removed), silently and through the pages; 0 once it is
        closed, with the program, its entry and shortcut removed when the command ends."""
        link = self.link(start_menu)
        folder_unix = self.unix_path(folder)
        before = self.files_on_drive_c()
        check(self.wine(self.installer, "/S").returncode == 0, "a silent install for the user")
        values = self.registry("HKCU") or {}
        files = self.snapshot(folder_unix)
        program = subprocess.Popen(["wine", os.path.join(folder_unix, "ascii-tablica.exe")],
                                   env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        wait_for("the program to start", lambda: self.display.windows("ASCII tablica"))

        def unchanged():
            return (self.snapshot(folder_unix) == files and self.registry("HKCU") == values and
                    os.path.isfile(link))

        code = self.run_command_line(values.get("QuietUninstallString", ""))
        print(f"quiet uninstall while the program runs: exit code {code}", flush=True)
        check(code == 2 and unchanged(),
              f"while the program runs the quiet uninstall ends with 2 and removes nothing: {code}")

        # Through the pages, as "Apps & features" starts it: Cancel to the question.
        others = self.display.windows(UNINSTALL_TITLE)
        uninstall = self.start_command_line(values.get("UninstallString", ""))
        window = self.display.window(UNINSTALL_TITLE, others)
        check(eventually(lambda: self.page_text("Program ASCII tablica bit će uklonjen",
                                                UNINSTALL_TITLE)),
              f"the confirmation page is titled {UNINSTALL_TITLE!r}, without a trailing space")
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Return")  # "Ukloni"
        box = self.display.window(UNINSTALL_TITLE, others + [window])
        self.display.xdotool("windowfocus", "--sync", box)
        self.display.xdotool("key", "Escape")  # Cancel
        check(eventually(lambda: self.page_text("Uklanjanje je prekinuto", UNINSTALL_TITLE)),
              f"the stopped uninstall's page is titled {UNINSTALL_TITLE!r}, no more")
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Escape")  # closes it
        code = uninstall.wait(60)
        print(f"uninstall through the pages while the program runs: exit code {code}",
              flush=True)
        check(code == 2 and unchanged(),
              f"... through the pages it ends with 2 and removes nothing: exit code {code}")

        for program_window in self.display.windows("ASCII tablica"):
            self.display.close_window(program_window)
        wait_for("the program to end", lambda: not self.display.windows("ASCII tablica"))
        program.wait(30)

        uninstall = self.start_command_line(values.get("UninstallString", ""))
        window = self.display.window(UNINSTALL_TITLE, others)
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Return")  # "Ukloni"
        check(eventually(lambda: self.page_text("Uklanjanje završeno", UNINSTALL_TITLE), 60),
              f"the finished uninstall's page is titled {UNINSTALL_TITLE!r}, no more")
        self.screenshot(window, "uninstaller-finished.png")
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", "Return")  # "Zatvori"
        code = uninstall.wait(60)
        print(f"uninstall through the pages once the program is closed: exit code {code}",
              flush=True)
        check(code == 0 and self.registry("HKCU") is None and not os.path.exists(link) and
              not os.path.exists(os.path.join(folder_unix, "ascii-tablica.exe")),
              f"once it is closed, through the pages, 0 with all removed: exit code {code}")
        check(eventually(lambda: not os.path.exists(folder_unix), 10),
              "... and the uninstaller and its folder go once the command has ended")

        check(self.wine(self.installer, "/S").returncode == 0, "installed again")
        code = self.run_command_line(values.get("QuietUninstallString", ""))
        print(f"quiet uninstall once the program is closed: exit code {code}", flush=True)
        check(code == 0 and self.registry("HKCU") is None and not os.path.exists(link) and
              not os.path.exists(os.path.join(folder_unix, "ascii-tablica.exe")),
              f"... and silently, 0 with the program, entry and shortcut removed: {code}")
        check(eventually(lambda: not os.path.exists(folder_unix), 10),
              "the uninstaller and its folder go once the command has ended")
        left = self.files_on_drive_c() - before
        check(not left, f"nothing else is left on drive C {sorted(left)}")

    def signing(self, exe):
        """Signing with a certificate made for the test (a CA, a code-signing certificate
        whose key has a password, a time-stamp server of its own): without the variables the
        configure step says that it builds unsigned and nothing is signed; with them the
        executable, the installer and the uninstaller that it installs carry signatures that
        osslsigncode verifies, time-stamped; a wrong password fails the signing."""
        with tempfile.TemporaryDirectory() as work:
            certificates = Certificates(work)
            with TimeStampServer(certificates) as url:
                self.signed_files(exe, work, certificates, url)

    def signed_files(self, exe, work, certificates, url):
        def signing_step(settings, **variables):
            env = {k: v for k, v in os.environ.items() if not k.startswith("ASCII_TABLICA_SIGN_")}
            env.update(variables)
            result = subprocess.run(["cmake", f"-DSIGN_SETTINGS={settings}", "-P",
                                     os.path.join(PACKAGING, "signing.cmake")], env=env,
                                    capture_output=True, text=True, timeout=60)
            said = (result.stdout + result.stderr).strip()
            print(f"signing.cmake: {said}", flush=True)
            return result.returncode, said

        def sign(settings, path):
            return subprocess.run(["cmake", f"-DSIGN_SETTINGS={settings}", f"-DFILE={path}", "-P",
                                   os.path.join(PACKAGING, "sign.cmake")], capture_output=True,
                                  text=True, timeout=120).returncode

        def verify(path):
            result = subprocess.run(["osslsigncode", "verify", "-CAfile", certificates.ca,
                                     "-TSA-CAfile", certificates.ca, "-in", path],
                                    capture_output=True, text=True, timeout=60)
            said = result.stdout + result.stderr
            lines = [line.strip() for line in said.splitlines()
                     if re.search(r"[Vv]erification|Subject:|[Tt]imestamp|signature", line)]
            print(f"osslsigncode verify {os.path.basename(path)}: exit code {result.returncode}"
                  + "".join("\n    " + line for line in lines), flush=True)
            return result.returncode == 0 and "Signature verification: ok" in said and \
                "Timestamp Server Signature verification: ok" in said

        unsigned = os.path.join(work, "unsigned.cmake")
        code, said = signing_step(unsigned)
        check(code == 0 and "Building unsigned" in said,
              "without the variables the build says that it is unsigned")
        copy = os.path.join(work, "unsigned.exe")
        shutil.copyfile(exe, copy)
        check(sign(unsigned, copy) == 0 and open(copy, "rb").read() == open(exe, "rb").read(),
              "... and leaves the executable as it is")
        check(not verify(copy), "... which carries no signature")

        settings = os.path.join(work, "signed.cmake")
        code, said = signing_step(settings, ASCII_TABLICA_SIGN_CERT=certificates.cert,
                                  ASCII_TABLICA_SIGN_KEY=certificates.key,
                                  ASCII_TABLICA_SIGN_PASSWORD_FILE=certificates.password_file,
                                  ASCII_TABLICA_SIGN_TIMESTAMP_URL=url)
        check(code == 0 and f"time-stamped by {url}" in said,
              "with a certificate, key, password file and time-stamp server it signs")
        check(certificates.password not in open(settings).read(),
              "the settings that the build keeps hold no password")
        signed = os.path.join(work, "ascii-tablica.exe")
        shutil.copyfile(exe, signed)
        check(sign(settings, signed) == 0 and verify(signed), "the executable's signature verifies")

        installer = os.path.join(work, os.path.basename(self.installer))
        result = subprocess.run(
            ["cmake", f"-DMAKENSIS={shutil.which('makensis')}",
             f"-DTEMPLATE={os.path.join(PACKAGING, 'installer.nsi.in')}",
             f"-DSCRIPT={os.path.join(work, 'installer.nsi')}", f"-DEXE={signed}",
             f"-DINSTALLER={installer}", f"-DPROJECT_SOURCE_DIR={SOURCE}",
             f"-DPROJECT_VERSION={self.version}", f"-DSIGN_SETTINGS={settings}",
             f"-DSIGN_SCRIPT={os.path.join(PACKAGING, 'sign.cmake')}", "-P",
             os.path.join(PACKAGING, "make-installer.cmake")],
            capture_output=True, text=True, timeout=240)
        check(result.returncode == 0 and verify(installer),
              f"the installer's signature verifies {result.stderr[-300:]}")

        folder = r"C:\ASCII tablica potpisano"
        code = self.run_command_line(f'"{self.windows_path(installer)}" /S /D={folder}')
        uninstaller = os.path.join(self.unix_path(folder), "uninstall.exe")
        check(code == 0 and verify(uninstaller),
              "the uninstaller that the signed installer writes has a signature that verifies")
        values = self.registry("HKCU") or {}
        code = self.run_command_line(values.get("QuietUninstallString", ""))
        check(code == 0 and eventually(lambda: not os.path.exists(self.unix_path(folder)), 10),
              f"... and it uninstalls: exit code {code}")

        with open(certificates.password_file, "w") as f:
            f.write("kriva lozinka\n")
        wrong = os.path.join(work, "wrong.exe")
        shutil.copyfile(exe, wrong)
        check(sign(settings, wrong) != 0 and open(wrong, "rb").read() == open(exe, "rb").read(),
              "with a wrong password the signing fails and the file stays as it was")


class Certificates:
    """A CA, a code-signing certificate issued by it with a key under a password (in a file),
    and a time-stamping certificate, made with openssl in folder."""

    def __init__(self, folder):
        self.folder = folder
        self.ca, self.cert, self.key, self.tsa_cert, self.tsa_key = (
            os.path.join(folder, name) for name in ("ca.pem", "cert.pem", "key.pem", "tsa.pem",
                                                    "tsa.key"))
        self.password_file = os.path.join(folder, "password")
        self.password = "lozinka za test " + os.urandom(6).hex()
        with open(self.password_file, "w") as f:
            f.write(self.password + "\n")
        config = os.path.join(folder, "openssl.cnf")
        with open(config, "w") as f:
            f.write(OPENSSL_CONFIG.format(folder=folder))
        ca_key = os.path.join(folder, "ca.key")
        self.openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key,
                     "-out", self.ca, "-days", "2", "-subj", "/CN=ASCII tablica test CA",
                     "-config", config, "-extensions", "ca")
        self.openssl("genpkey", "-algorithm", "RSA", "-aes-256-cbc", "-pass",
                     f"file:{self.password_file}", "-out", self.key)
        self.openssl("genpkey", "-algorithm", "RSA", "-out", self.tsa_key)
        for key, cert, name, extensions, password in (
                (self.key, self.cert, "Znakovi test", "code_signing", self.password_file),
                (self.tsa_key, self.tsa_cert, "ASCII tablica test TSA", "time_stamping", None)):
            request = cert + ".csr"
            self.openssl("req", "-new", "-key", key, "-subj", f"/CN={name}", "-out", request,
                         *(["-passin", f"file:{password}"] if password else []))
            self.openssl("x509", "-req", "-in", request, "-CA", self.ca, "-CAkey", ca_key,
                         "-CAcreateserial", "-days", "2", "-extfile", config, "-extensions",
                         extensions, "-out", cert)
        self.tsa_config = config

    def openssl(self, *arguments):
        subprocess.run(["openssl", *arguments], cwd=self.folder, check=True,
                       capture_output=True, timeout=60)


OPENSSL_CONFIG = """\
[ca]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[code_signing]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning
[time_stamping]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = critical,timeStamping
[tsa]
default_tsa = tsa_config
[tsa_config]
serial = {folder}/tsa-serial
signer_cert = {folder}/tsa.pem
signer_key = {folder}/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
"""


class TimeStampServer:
    """An RFC 3161 time-stamp server on a free local port, answering through openssl ts:
    `with TimeStampServer(certificates) as url:`."""

    def __init__(self, certificates):
        config = certificates.tsa_config

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                query = self.rfile.read(int(self.headers["Content-Length"]))
                reply = subprocess.run(["openssl", "ts", "-reply", "-config", config,
                                        "-queryfile", "/dev/stdin", "-out", "/dev/stdout"],
                                       input=query, capture_output=True, timeout=60).stdout
                self.send_response(200 if reply else 500)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *arguments):
                pass

        with open(os.path.join(certificates.folder, "tsa-serial"), "w") as f:
            f.write("01\n")
        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)

    def __enter__(self):
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return f"http://127.0.0.1:{self.server.server_port}"

    def __exit__(self, *exception):
        self.server.shutdown()
        self.server.server_close()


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


def places(session):
    """(folder, Start-menu folder) of an install for the user and of one for all users."""
    return ((session.expand("LOCALAPPDATA") + r"\Programs\ASCII tablica",
             session.expand("APPDATA") + r"\Microsoft\Windows\Start Menu\Programs"),
            (session.expand("ProgramW6432") + r"\ASCII tablica",
             session.expand("ProgramData") + r"\Microsoft\Windows\Start Menu\Programs"))


@pytest.fixture
def session(state, installer, windowtexts, screenshots):
    return Installer(state, installer, windowtexts, screenshots)


def test_one_copy(session):
    session.one_copy(*places(session))


def test_quiet_uninstall(session):
    session.quiet_uninstall(*places(session)[0])


def test_signing(session, program_path):
    session.signing(program_path)
