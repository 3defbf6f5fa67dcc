"""The fixed tables of the sector and body generators and the hand-made index, read from the C++
sources so that the authoring scripts and the program can never disagree about them."""

import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

HOME_X = 5912
HOME_Y = 5412


def _numbers(text):
    return [int(n, 0) for n in re.findall(r"\b(?:0x[0-9A-Fa-f]+|\d+)\b", text)]


def _array_body(source, name):
    match = re.search(re.escape(name) + r"\b[^=]*=\s*\{(.*?)\};", source, re.S)
    if not match:
        raise SystemExit("cannot find %s" % name)
    # Comments may hold numbers of their own.
    return re.sub(r"//[^\n]*", "", match.group(1))


def _read(relative):
    with open(os.path.join(ROOT, relative)) as f:
        return f.read()


def special_sectors():
    """The special sectors as offsets (dx, dy) from the home sector, in table order."""
    values = _numbers(_array_body(_read("galaxy/sector_tables.cpp"), "SpecialSectors"))
    return [(values[i] - HOME_X, values[i + 1] - HOME_Y) for i in range(0, len(values), 2)]


def special_star_start():
    return _numbers(_array_body(_read("galaxy/sector_tables.cpp"), "SpecialStarStart"))


def handmade_index():
    """(SystemId, first record) pairs, without the closing pair."""
    values = _numbers(_array_body(_read("galaxy/handmade_index.cpp"), "HandMadeIndex"))
    pairs = [(values[i], values[i + 1]) for i in range(0, len(values), 2)]
    return [p for p in pairs if p[0] != 0]


def star_type_mass():
    """The primary's mass of each star type, the closing entry included."""
    return _numbers(_array_body(_read("galaxy/body_tables.cpp"), "StarTypeMass"))


def mass_class_rows():
    """(upper bound, body class) of each row of the mass class table; the last row's bound is
    0 and it takes every larger mass."""
    values = _numbers(_array_body(_read("galaxy/body_tables.cpp"), "MassClassTable"))
    return [(values[i], values[i + 2]) for i in range(0, len(values), 6)]


def system_id(dx, dy, index):
    return (index << 26) + ((HOME_Y + dy) << 13) + HOME_X + dx


def split_id(sid):
    """(dx, dy, index) of a SystemId."""
    return ((sid & 0x1FFF) - HOME_X, ((sid >> 13) & 0x1FFF) - HOME_Y, (sid >> 26) & 63)
