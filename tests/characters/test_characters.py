"""Every character of code page 1250 as the characters library knows it, held against Python's
Unicode database, HTML entities and codecs. The library's answers come from the tool named by
CHARACTERS_DUMP (tests/characters_dump.cpp)."""

import codecs
import html
import html.entities
import json
import os
import subprocess
import unicodedata
import urllib.parse
import xml.etree.ElementTree as ElementTree

import pytest

DUMP = os.environ["CHARACTERS_DUMP"]
CHARACTERS = {}
for _code in range(32, 256):
    try:
        CHARACTERS[_code] = bytes([_code]).decode("cp1250")
    except UnicodeDecodeError:
        pass
UNDEFINED = sorted(set(range(32, 256)) - set(CHARACTERS))

GARBLINGS = {
    "cp1250-as-cp1252": ("cp1250", "cp1252"),
    "cp1250-as-latin-1": ("cp1250", "latin-1"),
    "utf-8-as-cp1250": ("utf-8", "cp1250"),
    "utf-8-as-cp1252": ("utf-8", "cp1252"),
    "utf-8-as-latin-1": ("utf-8", "latin-1"),
}


@pytest.fixture(scope="module")
def dump():
    lines = subprocess.run([DUMP], check=True, capture_output=True, text=True).stdout
    return {entry["code"]: entry for entry in map(json.loads, lines.rstrip("\n").split("\n"))}


def search(queries):
    """What the library answers to each query: {query: (codes, {(code, kind)})}."""
    queries = list(queries)
    stdin = "".join(q.encode("utf-8").hex() + "\n" for q in queries)
    out = subprocess.run([DUMP, "search"], input=stdin, check=True, capture_output=True,
                         text=True).stdout.rstrip("\n").split("\n")
    assert len(out) == len(queries)
    answers = {}
    for query, line in zip(queries, out):
        answer = json.loads(line)
        answers[query] = (answer["codes"], {tuple(g) for g in answer["garblings"]})
    return answers


def garbled_texts():
    """Every garbling of every character, as Python's codecs make it: {text: {(code, kind)}}."""
    texts = {}
    for code, char in CHARACTERS.items():
        for kind, (written, read) in GARBLINGS.items():
            try:
                text = char.encode(written).decode(read)
            except UnicodeDecodeError:
                continue
            if text != char:
                texts.setdefault(text, set()).add((code, kind))
    return texts


def other_page(char, encoding):
    try:
        code = char.encode(encoding)[0]
    except UnicodeEncodeError:
        return "nema"
    return f"{code} ({code:X})"


def test_the_characters_are_the_code_pages(dump):
    assert [c for c, entry in dump.items() if entry["character"]] == list(CHARACTERS)
    assert len(CHARACTERS) == 219 and UNDEFINED == [129, 131, 136, 144, 152]


@pytest.mark.parametrize("code", list(CHARACTERS))
def test_names(dump, code):
    char, entry = CHARACTERS[code], dump[code]
    if unicodedata.name(char, None) is None:
        # DEL: the database's name is "<control>"; the library gives the formal alias.
        assert unicodedata.lookup(entry["unicodeName"]) == char
    else:
        assert entry["unicodeName"] == unicodedata.name(char)
    assert entry["croatianName"].strip()
    assert all(k.strip() for k in entry["keywords"])
    assert all(CHARACTERS[c] for c in entry["seeAlso"])


@pytest.mark.parametrize("code", UNDEFINED)
def test_an_undefined_code_has_only_its_numbers(dump, code):
    entry = dump[code]
    assert entry["unicodeName"] == entry["croatianName"] == ""
    assert entry["notations"] == [["Broj", str(code)], ["Binarni zapis", f"{code:b}"],
                                  ["Kraći zapis", f"{code:X}"]]
    assert entry["garbled"] == {}


@pytest.mark.parametrize("code", list(CHARACTERS))
def test_notations(dump, code):
    char = CHARACTERS[code]
    notations = dict(dump[code]["notations"])
    assert list(notations) == ["Broj", "Binarni zapis", "Kraći zapis", "Unicode", "UTF-8",
                               "UTF-16", "C, C++, Java", "HTML", "XML", "URL", "ISO-8859-2",
                               "DOS 852"]
    assert notations["Broj"] == str(code)
    assert notations["Binarni zapis"] == f"{code:b}"
    assert notations["Kraći zapis"] == f"{code:X}"
    assert notations["Unicode"] == f"U+{ord(char):04X}"
    assert notations["UTF-8"] == char.encode("utf-8").hex(" ").upper()
    assert notations["UTF-16"] == char.encode("utf-16-be").hex().upper()

    escape = notations["C, C++, Java"]
    assert codecs.decode(escape, "unicode_escape") == char
    if ord(char) >= 0xA0:
        assert escape == f"\\u{ord(char):04X}"
    else:
        assert "\\u" not in escape  # C allows no \u below U+00A0

    entity = notations["HTML"]
    if unicodedata.category(char) != "Cc":  # html.unescape drops DEL, a parse error in HTML
        assert html.unescape(entity) == char
    names = [n for n, value in html.entities.html5.items() if value == char and n.endswith(";")]
    if names:
        assert entity[1:] in names
    else:
        assert entity == f"&#{ord(char)};"

    assert notations["XML"] == f"&#x{ord(char):X};"
    assert ElementTree.fromstring(f"<a>{notations['XML']}</a>").text == char
    assert notations["URL"] == urllib.parse.quote(char, safe="")
    assert notations["ISO-8859-2"] == other_page(char, "iso8859_2")
    assert notations["DOS 852"] == other_page(char, "cp852")


def test_every_garbling_is_known():
    texts = garbled_texts()
    answers = search(texts)
    for text, expected in texts.items():
        codes, garblings = answers[text]
        assert garblings == expected, repr(text)
        assert {code for code, _ in expected} <= set(codes), repr(text)


def test_every_garbled_text_is_written(dump):
    for code, char in CHARACTERS.items():
        expected = {}
        for kind, (written, read) in GARBLINGS.items():
            try:
                text = char.encode(written).decode(read)
            except UnicodeDecodeError:
                continue
            if text != char:
                expected[kind] = text
        assert dump[code]["garbled"] == expected, code


def test_a_character_is_no_garbling():
    answers = search(CHARACTERS.values())
    for code, char in CHARACTERS.items():
        assert answers[char][1] == set(), repr(char)
        assert code in answers[char][0], repr(char)


def test_every_notation_and_name_finds_its_character(dump):
    queries = {}
    for code in CHARACTERS:
        entry = dump[code]
        for label, text in entry["notations"]:
            if label not in ("ISO-8859-2", "DOS 852"):
                queries.setdefault(text, []).append((code, label))
        for text in [entry["unicodeName"], entry["croatianName"]] + entry["keywords"]:
            queries.setdefault(text, []).append((code, "name"))
    answers = search(queries)
    for text, wanted in queries.items():
        for code, how in wanted:
            assert code in answers[text][0], f"{how} {text!r} does not find {code}"
