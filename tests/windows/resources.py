#!/usr/bin/python3
"""The Windows resources as Explorer and UAC read them, with icoutils: the icon images in
the executable and in the installer (wrestool -x -t14, icotool -l), the execution level
that each one's manifest asks for (wrestool -x --raw -t24), that the program's manifest sets no
code page of its own, and the executable's per-monitor DPI awareness in its manifest, each
element in the namespace Windows reads it from.

Usage: resources.py PATH-TO-ascii-tablica.exe PATH-TO-setup.exe"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from xsession import check, main

# (width, bits per pixel, palette size): the two palette images at 32 px and the smoothed
# drawing at every size Windows shows, 256 px compressed as PNG.
ICON_IMAGES = [(16, 32, 0), (24, 32, 0), (32, 1, 2), (32, 4, 16), (48, 32, 0), (64, 32, 0),
               (256, 32, 0)]


def icon(executable):
    """The executable's first icon group as an ICO file's bytes."""
    return subprocess.run(["wrestool", "-x", "-t14", executable], capture_output=True,
                          check=True, timeout=30).stdout


def listed_images(ico):
    """What icotool -l lists: (width, bits per pixel, palette size) of every image."""
    with tempfile.NamedTemporaryFile(suffix=".ico") as f:
        f.write(ico)
        f.flush()
        listing = subprocess.run(["icotool", "-l", f.name], capture_output=True, text=True,
                                 check=True, timeout=30).stdout
    print(listing, end="", flush=True)
    images = []
    for line in listing.splitlines():
        fields = dict(re.findall(r"--([a-z-]+)=(\d+)", line))
        images.append((int(fields["width"]), int(fields["bit-depth"]),
                       int(fields["palette-size"])))
    return sorted(images)


def png_widths(ico):
    """The widths of the images stored as PNG (directory entries of the ICO)."""
    count = struct.unpack_from("<H", ico, 4)[0]
    widths = []
    for index in range(count):
        width, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * index)
        if ico[offset:offset + 8] == b"\x89PNG\r\n\x1a\n":
            widths.append(width or 256)
    return widths


def manifest(executable):
    return subprocess.run(["wrestool", "-x", "--raw", "-t24", executable],
                          capture_output=True, check=True, timeout=30).stdout.decode()


def execution_level(executable):
    found = re.search(r'requestedExecutionLevel\s+level="([^"]+)"', manifest(executable))
    return found.group(1) if found else None


def active_code_page(executable):
    found = re.search(r"<activeCodePage[^>]*>([^<]*)<", manifest(executable))
    return found.group(1) if found else None


# Where Windows reads each DPI setting: (element, namespace) -> the value wanted.
DPI_SETTINGS = {("dpiAware", "http://schemas.microsoft.com/SMI/2005/WindowsSettings"): "true/pm",
                ("dpiAwareness", "http://schemas.microsoft.com/SMI/2016/WindowsSettings"):
                "PerMonitorV2"}


def dpi_settings(executable):
    """The DPI settings under application/windowsSettings, as (element, namespace) -> text."""
    root = ElementTree.fromstring(manifest(executable).encode())
    settings = root.find("{urn:schemas-microsoft-com:asm.v3}application/"
                         "{urn:schemas-microsoft-com:asm.v3}windowsSettings")
    found = {}
    for element in settings if settings is not None else []:
        namespace, _, name = element.tag[1:].partition("}")
        if name.startswith("dpi"):
            found[(name, namespace)] = (element.text or "").strip()
    return found


def test(program, installer):
    for name, path in (("the program", program), ("the installer", installer)):
        ico = icon(path)
        images = listed_images(ico)
        check(images == ICON_IMAGES, f"{name}'s icon holds {ICON_IMAGES}: {images}")
        check(png_widths(ico) == [256], f"{name}'s 256 px image alone is a PNG: {png_widths(ico)}")
        level = execution_level(path)
        check(level == "asInvoker", f"{name}'s manifest asks for asInvoker: {level}")
    # The program's code pages are the system's: the character table's Alt codes are
    # read from them, and Qt writes the clipboard's CF_TEXT in them.
    code_page = active_code_page(program)
    check(code_page is None, f"the program's manifest sets no activeCodePage: {code_page}")
    settings = dpi_settings(program)
    check(settings == DPI_SETTINGS, f"the program's manifest declares per-monitor DPI awareness "
          f"v2 (and v1 for older Windows): {settings}")


if __name__ == "__main__":
    sys.exit(main(lambda: test(*(os.path.abspath(a) for a in sys.argv[1:3]))))
