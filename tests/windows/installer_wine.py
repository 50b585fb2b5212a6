#!/usr/bin/python3
"""The NSIS installer under Wine, in the shared Wine session: a silent install (/S) for the
current user and one for all users (/AllUsers); each time the program, its uninstaller, the
Start-menu shortcut and the "Apps & features" entry are in place, the installed program
starts, and the silent uninstall leaves none of it behind: drive C holds the same files as
before the install.

Usage: installer_wine.py STATE-DIR PATH-TO-setup.exe"""

import os
import subprocess
import sys

import wine_session
from xsession import check, eventually, main

KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\ascii-tablica"


class Installer:
    """The installer and the Wine prefix it installs into."""

    def __init__(self, state, installer):
        self.display = wine_session.display(state)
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

    def install_and_remove(self, mode, root, folder, start_menu):
        before = self.files_on_drive_c()
        options = ["/S"] + (["/AllUsers"] if mode == "all users" else [])
        result = self.wine(self.installer, *options)
        check(result.returncode == 0, f"{mode}: the silent install succeeds")
        folder_unix, menu_unix = self.unix_path(folder), self.unix_path(start_menu)
        exe = os.path.join(folder_unix, "ascii-tablica.exe")
        uninstaller = os.path.join(folder_unix, "uninstall.exe")
        shortcut = os.path.join(menu_unix, "ASCII tablica.lnk")
        check(os.path.isfile(exe) and os.path.isfile(uninstaller),
              f"{mode}: program and uninstaller in {folder}")
        check(sorted(os.listdir(folder_unix)) == ["ascii-tablica.exe", "uninstall.exe"]
              if os.path.isdir(folder_unix) else False, f"{mode}: nothing else in the folder")
        check(os.path.isfile(shortcut), f"{mode}: the Start-menu shortcut")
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


def test(state, installer):
    session = Installer(state, installer)
    local = session.expand("LOCALAPPDATA")
    session.install_and_remove(
        "current user", "HKCU", local + r"\Programs\ASCII tablica",
        session.expand("APPDATA") + r"\Microsoft\Windows\Start Menu\Programs")
    session.install_and_remove(
        "all users", "HKLM", session.expand("ProgramW6432") + r"\ASCII tablica",
        session.expand("ProgramData") + r"\Microsoft\Windows\Start Menu\Programs")


if __name__ == "__main__":
    sys.exit(main(lambda: test(*(os.path.abspath(a) for a in sys.argv[1:3])), run_timeout=280))
