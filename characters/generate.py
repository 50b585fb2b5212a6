#!/usr/bin/env python3
"""Writes the C++ tables of what is known of each character of code page 1250.

Reads the Unicode Character Database (UnicodeData.txt, NamesList.txt, NameAliases.txt), CLDR's
Croatian annotations, Python's HTML5 entity table and Python's codecs, and writes one C++ source
of constant data (see characterdata.h). Nothing in the output is typed by hand except the
Croatian words of the rules and the table of names that no rule gives (LEFTOVER_NAMES).
"""

import argparse
import html.entities
import re
import sys
import xml.etree.ElementTree as ElementTree

# The undefined codes of code page 1250 fail to decode; every other code from 32 up is one of
# the characters described.
CODES = []
for _code in range(32, 256):
    try:
        CODES.append((_code, bytes([_code]).decode("cp1250")))
    except UnicodeDecodeError:
        pass

# Croatian names of the diacritics: nominative (a keyword) and instrumental (in a letter's name,
# "malo slovo c s kvačicom"). The combining marks of the decompositions, and the stroke, which
# Unicode names but does not decompose.
DIACRITICS = {
    "\u0300": ("gravis", "gravisom"),
    "\u0301": ("akut", "akutom"),
    "\u0302": ("cirkumfleks", "cirkumfleksom"),
    "\u0306": ("brevis", "brevisom"),
    "\u0307": ("točka", "točkom"),
    "\u0308": ("dijereza", "dijerezom"),
    "\u030A": ("kružić", "kružićem"),
    "\u030B": ("dvostruki akut", "dvostrukim akutom"),
    "\u030C": ("kvačica", "kvačicom"),
    "\u0327": ("cedilja", "cediljom"),
    "\u0328": ("ogonek", "ogonekom"),
    "STROKE": ("potez", "potezom"),
}
# Croatian also calls the diaeresis "preglas" (the umlaut of a, o and u).
MORE_KEYWORDS = {"\u0308": ["preglas"]}

DIGITS = ["nula", "jedan", "dva", "tri", "četiri", "pet", "šest", "sedam", "osam", "devet"]

# The characters that neither CLDR's Croatian annotations nor the rules for letters and digits
# name: (code, the Unicode name meant, Croatian name). A test holds the codes against the names.
LEFTOVER_NAMES = [
    (32, "SPACE", "razmak"),
    (34, "QUOTATION MARK", "navodnik"),
    (40, "LEFT PARENTHESIS", "lijeva zagrada"),
    (127, "DELETE", "znak za brisanje"),
    (139, "SINGLE LEFT-POINTING ANGLE QUOTATION MARK", "lijevo usmjereni šiljasti polunavodnik"),
    (155, "SINGLE RIGHT-POINTING ANGLE QUOTATION MARK", "desno usmjereni šiljasti polunavodnik"),
    (160, "NO-BREAK SPACE", "tvrdi razmak"),
    (161, "CARON", "kvačica"),
    (162, "BREVE", "brevis"),
    (164, "CURRENCY SIGN", "znak valute"),
    (166, "BROKEN BAR", "isprekidana okomita crta"),
    (173, "SOFT HYPHEN", "meka crtica"),
    (178, "OGONEK", "ogonek"),
    (184, "CEDILLA", "cedilja"),
    (189, "DOUBLE ACUTE ACCENT", "dvostruki akut"),
    (223, "LATIN SMALL LETTER SHARP S", "malo slovo oštro s"),
    (255, "DOT ABOVE", "točka iznad"),
]

# How a character of the code page is garbled: (kind, the bytes written, the encoding read).
GARBLINGS = [
    ("Cp1250AsCp1252", "cp1250", "cp1252"),
    ("Cp1250AsLatin1", "cp1250", "latin-1"),
    ("Utf8AsCp1250", "utf-8", "cp1250"),
    ("Utf8AsCp1252", "utf-8", "cp1252"),
    ("Utf8AsLatin1", "utf-8", "latin-1"),
]

# Letters that fold to more than one letter or that neither decompose nor are named "X WITH".
FOLD_SPECIAL = {"ß": "ss", "æ": "ae", "Æ": "ae", "œ": "oe", "Œ": "oe", "þ": "th", "Þ": "th",
                "ð": "d", "Ð": "d", "ı": "i", "ĸ": "k", "ŋ": "n", "Ŋ": "n"}
FOLD_RANGE = (0x00C0, 0x024F)


def read_unicode_data(path):
    """Code point -> (name, decomposition or None, whether it is a compatibility one)."""
    data = {}
    with open(path, encoding="utf-8") as file:
        for line in file:
            fields = line.rstrip("\n").split(";")
            decomposition = fields[5]
            compatibility = decomposition.startswith("<")
            if compatibility:
                decomposition = decomposition.split(" ", 1)[1]
            chars = "".join(chr(int(c, 16)) for c in decomposition.split()) or None
            data[int(fields[0], 16)] = (fields[1], chars, compatibility)
    return data


def read_name_aliases(path):
    """Code point -> [(alias, type)]."""
    aliases = {}
    with open(path, encoding="utf-8") as file:
        for line in file:
            line = line.split("#", 1)[0].strip()
            if line:
                point, alias, kind = line.split(";")
                aliases.setdefault(int(point, 16), []).append((alias, kind))
    return aliases


def read_names_list(path, wanted):
    """Code point -> {"aliases": [...], "notes": [...], "see": [code points]}, for wanted."""
    entries = {}
    current = None
    with open(path, encoding="utf-8") as file:
        for line in file:
            line = line.rstrip("\n")
            head = re.match(r"^([0-9A-F]{4,6})\t", line)
            if head:
                point = int(head.group(1), 16)
                current = None
                if point in wanted:
                    current = entries[point] = {"aliases": [], "notes": [], "see": []}
            elif line.startswith("\t\t"):
                continue  # the continued comment of a heading
            elif not line.startswith("\t"):
                current = None  # a heading
            elif current is not None:
                kind, text = line[1], line[3:]
                if kind == "=":
                    current["aliases"].append(text)
                elif kind == "*":
                    current["notes"].append(text)
                elif kind == "x":
                    current["see"].append(int(re.search(r"([0-9A-F]{4,6})\)?$", text).group(1), 16))
    return entries


def read_cldr(path):
    """Character -> (tts name or None, [keywords])."""
    names, keywords = {}, {}
    for annotation in ElementTree.parse(path).getroot().iter("annotation"):
        text = annotation.text.strip()
        if annotation.get("type") == "tts":
            names[annotation.get("cp")] = text
        else:
            keywords[annotation.get("cp")] = [k.strip() for k in text.split("|")]
    return {c: (names.get(c), keywords.get(c, [])) for c in set(names) | set(keywords)}


def unicode_name(point, unicode_data, name_aliases):
    """The database's name; for a control character, its formal control alias."""
    name = unicode_data[point][0]
    if name == "<control>":
        name = next(alias for alias, kind in name_aliases[point] if kind == "control")
    return name


def letter_name(char, name, unicode_data):
    """A Latin letter's Croatian name by rule, with its diacritic's nominative, or None."""
    match = re.fullmatch(r"LATIN (CAPITAL|SMALL) LETTER ([A-Z])(?: WITH (.*))?", name)
    if not match:
        return None
    size, letter, what = match.groups()
    size = "veliko" if size == "CAPITAL" else "malo"
    letter = letter if size == "veliko" else letter.lower()
    if what is None:
        return f"{size} slovo {letter}", []
    decomposition = unicode_data[ord(char)][1]
    if what == "STROKE":
        mark = "STROKE"
    elif decomposition and len(decomposition) == 2 and not unicode_data[ord(char)][2]:
        mark = decomposition[1]
    else:
        sys.exit(f"generate.py: no rule names {name}")
    nominative, instrumental = DIACRITICS[mark]
    return f"{size} slovo {letter} s {instrumental}", [nominative] + MORE_KEYWORDS.get(mark, [])


def spacing_mark_keywords(name, by_name):
    """A spacing diacritic (CARON) gets the nominative of its combining mark (COMBINING CARON)."""
    combining = by_name.get("COMBINING " + name)
    if combining is not None and chr(combining) in DIACRITICS:
        nominative = DIACRITICS[chr(combining)][0]
        return [nominative] + MORE_KEYWORDS.get(chr(combining), [])
    return []


def decompose(point, unicode_data):
    """The full compatibility decomposition of a code point."""
    entry = unicode_data.get(point)
    if entry is None or entry[1] is None:
        return chr(point)
    return "".join(decompose(ord(c), unicode_data) for c in entry[1])


def fold_char(char, unicode_data):
    """How search folds one character: lower-case ASCII letters and digits, or '' (a gap)."""
    if char.isascii():
        return char.lower() if char.isalnum() else ""
    if char in FOLD_SPECIAL:
        return FOLD_SPECIAL[char]
    if FOLD_RANGE[0] <= ord(char) <= FOLD_RANGE[1]:
        base = "".join(c for c in decompose(ord(char), unicode_data) if c.isascii() and c.isalnum())
        if base:
            return base.lower()
        name = unicode_data.get(ord(char), ("",))[0]
        match = re.fullmatch(r"LATIN (?:CAPITAL|SMALL) LETTER ([A-Z]) WITH .*", name)
        if match:
            return match.group(1).lower()
    return ""


def fold(text, unicode_data):
    """Lower-case ASCII words parted by single spaces: how names and queries are compared."""
    out = []
    for char in text:
        folded = fold_char(char, unicode_data)
        out.append(folded if folded else " ")
    return " ".join("".join(out).split())


def preferred_entity(names):
    """HTML 4's name where there is one, else the shortest, lower case first."""
    full = [n[:-1] for n in names if n.endswith(";")]
    html4 = [n for n in full if n in html.entities.name2codepoint]
    return min(html4 or full, key=lambda n: (len(n), not n.islower(), n)) if full else None


def codec_code(char, encoding):
    try:
        return char.encode(encoding)[0]
    except UnicodeEncodeError:
        return 0


class Pool:
    """All texts in one char array; a text is (offset, length) in it, the same text stored once."""

    def __init__(self):
        self.data = bytearray()
        self.offsets = {}

    def add(self, text):
        raw = text.encode("utf-8")
        if raw not in self.offsets:
            self.offsets[raw] = len(self.data)
            self.data += raw
        return f"{{{self.offsets[raw]}, {len(raw)}}}"

    def literal(self):
        if len(self.data) > 0xFFFF:
            sys.exit("generate.py: the texts outgrow the 16-bit offsets of characterdata.h")
        lines, line = [], ""
        for byte in self.data:
            char = chr(byte)
            piece = char if 32 <= byte < 127 and char not in '"\\?' else f"\\{byte:03o}"
            line += piece
            if len(line) >= 90:
                lines.append(f'    "{line}"')
                line = ""
        lines.append(f'    "{line}"')
        return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--unicode-data", required=True)
    parser.add_argument("--names-list", required=True)
    parser.add_argument("--name-aliases", required=True)
    parser.add_argument("--cldr", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    unicode_data = read_unicode_data(args.unicode_data)
    by_name = {entry[0]: point for point, entry in unicode_data.items()}
    name_aliases = read_name_aliases(args.name_aliases)
    code_of = {char: code for code, char in CODES}
    names_list = read_names_list(args.names_list, {ord(char) for char in code_of})
    cldr = read_cldr(args.cldr)
    leftover = {code: name for code, _, name in LEFTOVER_NAMES}
    html5 = {}
    for name, value in html.entities.html5.items():
        html5.setdefault(value, []).append(name)

    pool = Pool()
    lists = []  # the texts of every list (aliases, keywords, notes, entity names), a list a run
    see_also = []

    def add_list(texts):
        first = len(lists)
        lists.extend(pool.add(t) for t in texts)
        return f"{{{first}, {len(texts)}}}"

    characters = []
    for code, char in CODES:
        point = ord(char)
        if point > 0xFFFF:
            sys.exit("generate.py: a character of the code page beyond the BMP")
        name = unicode_name(point, unicode_data, name_aliases)
        listed = names_list.get(point, {"aliases": [], "notes": [], "see": []})
        aliases = listed["aliases"] + [alias for alias, kind in name_aliases.get(point, [])
                                       if kind in ("abbreviation", "alternate")]
        aliases = [a for a in dict.fromkeys(aliases) if a != name]
        croatian, keywords = cldr.get(char, (None, []))
        ruled = letter_name(char, name, unicode_data)
        digit = re.fullmatch(r"DIGIT (ZERO|ONE|TWO|THREE|FOUR|FIVE|SIX|SEVEN|EIGHT|NINE)", name)
        if croatian is None and ruled is not None:
            croatian = ruled[0]
        if croatian is None and digit:
            croatian = "znamenka " + DIGITS[int(char)]
        if croatian is None:
            croatian = leftover.get(code, "")
        extra = ruled[1] if ruled else spacing_mark_keywords(name, by_name)
        keywords = list(dict.fromkeys(keywords + extra))
        entity = preferred_entity(html5.get(char, []))
        see = [code_of[chr(p)] for p in listed["see"] if chr(p) in code_of]
        search_text = "|" + "|".join(fold(t, unicode_data) for t in
                                     [name, croatian] + aliases + keywords) + "|"
        characters.append(
            f"    {{{code}, 0x{point:04X}, {codec_code(char, 'iso8859_2')}, "
            f"{codec_code(char, 'cp852')}, {pool.add(name)}, {pool.add(croatian)}, "
            f"{pool.add('&' + entity + ';' if entity else '')}, {pool.add(search_text)}, "
            f"{add_list(aliases)}, {add_list(keywords)}, {add_list(listed['notes'])}, "
            f"{add_list(sorted({n.rstrip(';') for n in html5.get(char, [])}))}, "
            f"{{{len(see_also)}, {len(see)}}}}},")
        see_also.extend(see)

    garbled = []
    for code, char in CODES:
        for kind, written, read in GARBLINGS:
            try:
                text = char.encode(written).decode(read)
            except UnicodeDecodeError:
                continue
            if text != char:
                garbled.append((text.encode("utf-8"), code, kind))
    garbled = [f"    {{{pool.add(t.decode('utf-8'))}, {c}, Garbling::{k}}},"
               for t, c, k in sorted(garbled)]

    folds = [f"    {pool.add(fold_char(chr(p), unicode_data))},"
             for p in range(FOLD_RANGE[0], FOLD_RANGE[1] + 1)]

    leftovers = [f"    {{{c}, {pool.add(u)}, {pool.add(h)}}}," for c, u, h in LEFTOVER_NAMES]

    out = [
        "// Generated by characters/generate.py from the Unicode Character Database, CLDR's",
        "// Croatian annotations and Python's HTML5 entities and codecs. Do not edit.",
        '#include "characterdata.h"',
        "",
        "namespace Characters::Data {",
        "",
        f"const char pool[] =\n{pool.literal()};",
        "",
        f"const Character characters[{len(characters)}] = {{", *characters, "};",
        "",
        f"const Text lists[{len(lists)}] = {{", *(f"    {t}," for t in lists), "};",
        "",
        f"const std::uint8_t seeAlso[{len(see_also)}] = {{",
        *(f"    {', '.join(map(str, see_also[i:i + 16]))}," for i in range(0, len(see_also), 16)),
        "};",
        "",
        f"const Garbled garbled[{len(garbled)}] = {{", *garbled, "};",
        f"const std::size_t garbledCount = {len(garbled)};",
        "",
        f"const Text folds[{len(folds)}] = {{", *folds, "};",
        "",
        f"const LeftoverName leftoverNames[{len(leftovers)}] = {{", *leftovers, "};",
        f"const std::size_t leftoverNameCount = {len(leftovers)};",
        "",
        "} // namespace Characters::Data",
        "",
    ]
    with open(args.output, "w", encoding="ascii") as file:
        file.write("\n".join(out))


if __name__ == "__main__":
    main()
