#!/usr/bin/python3
"""Writes core/codepages.cpp: the upper halves (codes 128 to 255) of the single-byte code
pages that a Windows can have as its system ANSI or OEM code page, from Python's codecs.
Code page 1250 is the core's own table (core/codepage1250.cpp) and is left out. A code that
a page leaves undefined is written as 0. The file is laid out by clang-format. Commit it after
running this; the tests check it against glibc's iconv and, on Windows, against
WideCharToMultiByte.

Usage: scripts/generate-codepages.py"""

import os
import subprocess

# The OEM ("DOS") pages, then the ANSI ("Windows") pages; 874 is both.
PAGES = [437, 720, 737, 775, 850, 852, 855, 857, 862, 866, 874,
         1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]


def upper_half(page):
    characters = []
    for code in range(128, 256):
        try:
            characters.append(ord(bytes([code]).decode(f"cp{page}")))
        except UnicodeDecodeError:
            characters.append(0)
    return characters


def table(page):
    values = [f"0x{c:04X}" for c in upper_half(page)]
    rows = [", ".join(values[i:i + 8]) for i in range(0, 128, 8)]
    body = ",\n".join("         " + row for row in rows)
    return f"    {{{page},\n        {{\n{body},\n        }}}},\n"


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core", "codepages.cpp")
    with open(path, "w") as f:
        f.write("// Written by scripts/generate-codepages.py from Python's codecs; do not edit.\n")
        f.write('#include "codepages.h"\n\n')
        f.write("#include <algorithm>\n#include <iterator>\n\n")
        f.write("namespace {\n\n")
        f.write("constexpr UpperHalf pages[] = {\n")
        for page in PAGES:
            f.write(table(page))
        f.write("};\n\n} // namespace\n\n")
        f.write("const UpperHalf* FindUpperHalf(int page)\n{\n")
        f.write("    const auto found = std::find_if(std::begin(pages), std::end(pages),\n")
        f.write("                                    [page](const UpperHalf& half) "
                "{ return half.page == page; });\n")
        f.write("    return found == std::end(pages) ? nullptr : found;\n}\n")
    subprocess.run(["clang-format", "-i", path], check=True)


if __name__ == "__main__":
    main()
