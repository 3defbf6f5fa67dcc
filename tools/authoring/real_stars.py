#!/usr/bin/env python3
"""Writes tools/authoring/real_stars.tsv: the real stars that the hand-made sectors may hold,
read from the Hipparcos catalogue as Stellarium ships it.

    apt-get install stellarium-data                  # only needed to rebuild the table
    python3 tools/authoring/real_stars.py [--stellarium /usr/share/stellarium]

Source: the Hipparcos catalogue (ESA 1997, The Hipparcos and Tycho Catalogues, ESA SP-1200) in
the star files of Stellarium 0.22 (Debian package stellarium-data, GPL-2+): J2000 positions,
parallaxes, V magnitudes and spectral types. Names come from Stellarium's name files: the IAU
proper names of its western sky culture, Bayer and Flamsteed designations, the variable-star
names of its GCVS extract and HD numbers from its cross-identifications.

Hipparcos lists the components of a multiple star one by one: components closer together than
MERGE_LY (projected) with parallaxes that agree are one system here, with the brightest
component's place and parallax. Stars that Hipparcos lacks (faint red dwarfs such as Wolf 359)
and the familiar names of nearby stars come from nearby_stars.txt, typed by hand from published
values: a Hipparcos star within MATCH_DEGREES of a listed star at a similar distance takes the
listed name, mass, companions and weight; a listed star that matches nothing is kept with its
typed place and distance (source "typed").

Rows kept: every system within MAX_LY whose height above or below the galactic plane lies in
the band that the map's height byte can show in any frame close to the galactic one (see
named_stars.py), every listed star, and the far landmarks that the galaxy overview labels.
"""

import argparse
import math
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sky_frame  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "real_stars.tsv")

MAX_LY = 100.0
NORTH_LY = (-16.0, 9.0)  # galactic heights kept: the byte's reach with room for a tilted frame
MERGE_LY = 0.1
MATCH_DEGREES = 0.15
MAX_PARALLAX_ERROR = 0.1  # relative; poorer parallaxes give no usable distance
HIPPARCOS_FILES = ["stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat"]

# The far landmarks and the Pleiades, by their designations in Stellarium's name file.
LANDMARKS = {
    "Spica": "α_Vir", "Hadar": "β_Cen", "Antares": "α_Sco", "Betelgeuse": "α_Ori",
    "Rigel": "β_Ori", "Polaris": "α_UMi", "Beta Lyrae": "β_Lyr", "Alcyone": "η_Tau",
    "Atlas": "27_Tau", "Electra": "17_Tau", "Maia": "20_Tau", "Merope": "23_Tau",
    "Taygeta": "19_Tau", "Pleione": "28_Tau",
}

GREEK = {
    "α": "Alpha", "β": "Beta", "γ": "Gamma", "δ": "Delta", "ε": "Epsilon", "ζ": "Zeta",
    "η": "Eta", "θ": "Theta", "ι": "Iota", "κ": "Kappa", "λ": "Lambda", "μ": "Mu", "ν": "Nu",
    "ξ": "Xi", "ο": "Omicron", "π": "Pi", "ρ": "Rho", "σ": "Sigma", "τ": "Tau",
    "υ": "Upsilon", "φ": "Phi", "χ": "Chi", "ψ": "Psi", "ω": "Omega",
}

GENITIVES = {
    "And": "Andromedae", "Ant": "Antliae", "Aps": "Apodis", "Aqr": "Aquarii", "Aql": "Aquilae",
    "Ara": "Arae", "Ari": "Arietis", "Aur": "Aurigae", "Boo": "Bootis", "Cae": "Caeli",
    "Cam": "Camelopardalis", "Cnc": "Cancri", "CVn": "Canum Venaticorum",
    "CMa": "Canis Majoris", "CMi": "Canis Minoris", "Cap": "Capricorni", "Car": "Carinae",
    "Cas": "Cassiopeiae", "Cen": "Centauri", "Cep": "Cephei", "Cet": "Ceti",
    "Cha": "Chamaeleontis", "Cir": "Circini", "Col": "Columbae", "Com": "Comae Berenices",
    "CrA": "Coronae Australis", "CrB": "Coronae Borealis", "Crv": "Corvi", "Crt": "Crateris",
    "Cru": "Crucis", "Cyg": "Cygni", "Del": "Delphini", "Dor": "Doradus", "Dra": "Draconis",
    "Equ": "Equulei", "Eri": "Eridani", "For": "Fornacis", "Gem": "Geminorum", "Gru": "Gruis",
    "Her": "Herculis", "Hor": "Horologii", "Hya": "Hydrae", "Hyi": "Hydri", "Ind": "Indi",
    "Lac": "Lacertae", "Leo": "Leonis", "LMi": "Leonis Minoris", "Lep": "Leporis",
    "Lib": "Librae", "Lup": "Lupi", "Lyn": "Lyncis", "Lyr": "Lyrae", "Men": "Mensae",
    "Mic": "Microscopii", "Mon": "Monocerotis", "Mus": "Muscae", "Nor": "Normae",
    "Oct": "Octantis", "Oph": "Ophiuchi", "Ori": "Orionis", "Pav": "Pavonis", "Peg": "Pegasi",
    "Per": "Persei", "Phe": "Phoenicis", "Pic": "Pictoris", "Psc": "Piscium",
    "PsA": "Piscis Austrini", "Pup": "Puppis", "Pyx": "Pyxidis", "Ret": "Reticuli",
    "Sge": "Sagittae", "Sgr": "Sagittarii", "Sco": "Scorpii", "Scl": "Sculptoris",
    "Sct": "Scuti", "Ser": "Serpentis", "Sex": "Sextantis", "Tau": "Tauri",
    "Tel": "Telescopii", "Tri": "Trianguli", "TrA": "Trianguli Australis", "Tuc": "Tucanae",
    "UMa": "Ursae Majoris", "UMi": "Ursae Minoris", "Vel": "Velorum", "Vir": "Virginis",
    "Vol": "Volantis", "Vul": "Vulpeculae",
}

# A dwarf's absolute V magnitude by spectral class (letter, subclass 0), to catch parallaxes
# that put a star far off the main sequence.
DWARF_MAGNITUDE = {"O": -5.0, "B": -3.5, "A": 1.0, "F": 2.7, "G": 4.4, "K": 5.9, "M": 8.8}
DWARF_MAGNITUDE_STEP = {"O": 0.15, "B": 0.45, "A": 0.17, "F": 0.17, "G": 0.15, "K": 0.29,
                        "M": 0.9}

# Main-sequence mass (solar masses) by absolute V magnitude, for stars the list gives no mass.
MASS_BY_MAGNITUDE = [(-1.0, 3.5), (0.0, 2.6), (1.0, 2.1), (2.0, 1.7), (3.0, 1.35), (4.0, 1.1),
                     (4.8, 1.0), (5.5, 0.9), (6.0, 0.85), (7.0, 0.75), (8.0, 0.65), (9.0, 0.58),
                     (10.0, 0.5), (11.0, 0.4), (12.0, 0.3), (13.0, 0.22), (14.0, 0.16),
                     (15.0, 0.12), (16.0, 0.1), (17.0, 0.09), (19.0, 0.08)]


# ---- Stellarium's star files -------------------------------------------------------------------
# Each file holds the stars of one level of a geodesic grid: the twenty faces of an icosahedron,
# each split level times into four. A star's place is given in its zone's own tangent plane.

def _norm(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def _add(*vs):
    return tuple(sum(c) for c in zip(*vs))


def _scaled(v, k):
    return tuple(c * k for c in v)


def _dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _zones(level):
    g = 0.5 * (1.0 + math.sqrt(5.0))
    b = 1.0 / math.sqrt(1.0 + g * g)
    a = b * g
    corners = [(a, -b, 0), (a, b, 0), (-a, b, 0), (-a, -b, 0), (0, a, -b), (0, a, b), (0, -a, b),
               (0, -a, -b), (-b, 0, a), (b, 0, a), (b, 0, -a), (-b, 0, -a)]
    faces = [(1, 0, 10), (0, 1, 9), (0, 9, 6), (9, 8, 6), (0, 7, 10), (6, 7, 0), (7, 6, 3),
             (6, 8, 3), (11, 10, 7), (7, 3, 11), (3, 2, 11), (2, 3, 8), (10, 11, 4), (2, 4, 11),
             (5, 4, 2), (2, 8, 5), (4, 1, 10), (4, 5, 1), (5, 9, 1), (8, 9, 5)]
    zones = {}

    def visit(depth, index, c0, c1, c2):
        if depth == level:
            zones[index] = (c0, c1, c2)
            return
        e0, e1, e2 = _norm(_add(c1, c2)), _norm(_add(c2, c0)), _norm(_add(c0, c1))
        visit(depth + 1, index * 4, c0, e2, e1)
        visit(depth + 1, index * 4 + 1, e2, c1, e0)
        visit(depth + 1, index * 4 + 2, e1, e0, c2)
        visit(depth + 1, index * 4 + 3, e0, e1, e2)

    for i, face in enumerate(faces):
        visit(0, i, *(corners[k] for k in face))
    return zones


def read_hipparcos_file(path, spectra):
    """(hip, ra, dec, parallax mas, V, spectrum) of every star with a Hipparcos number."""
    with open(path, "rb") as f:
        data = f.read()
    magic, kind, _major, _minor, level, mag_min, mag_range, mag_steps = struct.unpack_from(
        "<IIIIIiII", data, 0)
    if magic != 0x835F040A or kind != 0:
        raise SystemExit("%s: not a Hipparcos star file" % path)
    count = 20 * 4 ** level
    sizes = struct.unpack_from("<%dI" % count, data, 32)
    frames, reach = {}, 0.0
    for z, (c0, c1, c2) in _zones(level).items():
        centre = _norm(_add(c0, c1, c2))
        axis0 = _norm(_cross((0.0, 0.0, 1.0), centre))
        axis1 = _cross(centre, axis0)
        for c in (c0, c1, c2):
            d = _add(c, _scaled(centre, -1.0))
            mu0, mu1 = _dot(d, axis0), _dot(d, axis1)
            f = 1.0 / math.sqrt(1.0 - mu0 * mu0 - mu1 * mu1)
            reach = max(reach, abs(mu0) * f, abs(mu1) * f)
        frames[z] = (centre, axis0, axis1)
    scale = reach / 0x7FFFFFFF
    stars, offset = [], 32 + 4 * count
    for z in range(count):
        centre, axis0, axis1 = frames[z]
        for _ in range(sizes[z]):
            word, x0, x1, _bv, mag, sp, _dx0, _dx1, plx = struct.unpack_from(
                "<IiiBBHiii", data, offset)
            offset += 28
            hip = word & 0xFFFFFF
            if hip == 0:
                continue
            v = _norm(_add(centre, _scaled(axis0, x0 * scale), _scaled(axis1, x1 * scale)))
            ra = math.degrees(math.atan2(v[1], v[0])) % 360.0
            dec = math.degrees(math.asin(v[2]))
            vmag = (mag_min + mag * mag_range / float(mag_steps)) / 1000.0
            stars.append((hip, ra, dec, plx / 100.0, vmag, spectra[sp] if sp < len(spectra)
                          else ""))
    if offset != len(data):
        raise SystemExit("%s: unexpected length" % path)
    return stars


def read_parallax_errors(stars_dir):
    errors = {}
    with open(os.path.join(stars_dir, "hip_plx_err.dat")) as f:
        for line in f:
            cells = line.split()
            if len(cells) == 2 and cells[0].isdigit():
                errors[int(cells[0])] = float(cells[1])
    return errors


def read_names(stars_dir, sky_dir):
    """hip -> {"proper", "bayer", "flamsteed", "letter", "variable", "hd"}."""
    names = {}

    def put(hip, kind, value):
        names.setdefault(hip, {}).setdefault(kind, value)

    with open(os.path.join(sky_dir, "western", "star_names.fab"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\s*(\d+)\|_\(\"(.*?)\"\)", line)
            if m:
                put(int(m.group(1)), "proper", m.group(2))
    with open(os.path.join(stars_dir, "name.fab"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\s*(\d+)\|(\S+)", line)
            if not m:
                continue
            hip, designation = int(m.group(1)), m.group(2)
            parts = designation.split("_")
            head = parts[0]
            if head[0] in GREEK:
                put(hip, "bayer", designation)
            elif head.isdigit():
                put(hip, "flamsteed", designation)
            else:
                put(hip, "letter", designation)
            put(hip, "designation:" + designation, True)
    with open(os.path.join(stars_dir, "gcvs_hip_part.dat"), encoding="utf-8") as f:
        for line in f:
            cells = line.split("\t")
            if len(cells) > 1 and cells[0].isdigit():
                put(int(cells[0]), "variable", cells[1])
    with open(os.path.join(stars_dir, "cross-id.dat"), encoding="utf-8") as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if len(cells) > 3 and cells[0].isdigit() and cells[3].strip():
                put(int(cells[0]), "hd", int(cells[3]))
    return names


def designation_name(designation):
    """'α1_Cen' -> 'Alpha Centauri', '61_Cyg_A' -> '61 Cygni'; long ones keep the short form."""
    parts = designation.split("_")
    head, constellation = parts[0], parts[1]
    m = re.match(r"(\D*)(\d*)$", head)
    letters, number = m.group(1), m.group(2)
    if letters in GREEK:
        head = GREEK[letters] + number
    genitive = GENITIVES.get(constellation, constellation)
    name = "%s %s" % (head, genitive)
    return name if len(name) <= 19 else "%s %s" % (head, constellation)


def variable_name(variable):
    head, _, constellation = variable.rpartition(" ")
    name = "%s %s" % (head, GENITIVES.get(constellation, constellation))
    return name if len(name) <= 19 else variable


def best_name(hip, vmag, names):
    n = names.get(hip, {})
    if "proper" in n and vmag <= 2.5:
        return n["proper"]
    for kind in ("bayer", "flamsteed"):
        if kind in n:
            return designation_name(n[kind])
    if "proper" in n and len(n["proper"]) <= 19:
        return n["proper"]
    if "letter" in n:
        return designation_name(n["letter"])
    if "variable" in n:
        return variable_name(n["variable"])
    if "hd" in n:
        return "HD %d" % n["hd"]
    return "HIP %d" % hip


# ---- Systems -----------------------------------------------------------------------------------

class Row:
    def __init__(self, hip, name, ra, dec, parallax, ly, vmag, spectrum, source):
        self.hip, self.name, self.ra, self.dec = hip, name, ra, dec
        self.parallax, self.ly, self.vmag, self.spectrum = parallax, ly, vmag, spectrum
        self.source = source
        self.mass, self.companions, self.weight = None, 0, 0


def angle_between(a, b):
    va = sky_frame.equatorial_vector(a.ra, a.dec)
    vb = sky_frame.equatorial_vector(b.ra, b.dec)
    return math.degrees(math.acos(max(-1.0, min(1.0, _dot(va, vb)))))


def group_systems(stars):
    """Brightest first; a fainter star close to a brighter one at the same distance joins it."""
    stars = sorted(stars, key=lambda s: (s.vmag, s.hip))
    systems = []
    buckets = {}
    for s in stars:
        key = (int(s.ra // 2), int((s.dec + 90) // 2))
        host = None
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for other in buckets.get(((key[0] + dx) % 180, key[1] + dy), []):
                    if abs(other.parallax - s.parallax) > 0.1 * other.parallax:
                        continue
                    if math.radians(angle_between(other, s)) * other.ly < MERGE_LY:
                        host = other
        if host is not None:
            host.companions += 1
            continue
        systems.append(s)
        buckets.setdefault(key, []).append(s)
    return systems


def read_typed_list():
    rows = []
    with open(os.path.join(HERE, "nearby_stars.txt")) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            name, ra, dec, ly, spectrum, mass, companions, weight = [c.strip() for c in
                                                                      line.split("|")]
            r = Row(0, name, sky_frame.parse_ra(ra), sky_frame.parse_dec(dec),
                    3261.56 / float(ly), float(ly), 99.0, spectrum, "typed")
            r.mass, r.companions, r.weight = float(mass), int(companions), int(weight)
            rows.append(r)
    return rows


def absolute_magnitude(row):
    return row.vmag + 5.0 + 5.0 * math.log10(row.parallax / 1000.0)


def plausible(row):
    """False for a dwarf whose parallax puts it far off the main sequence."""
    m = re.match(r"([OBAFGKM])(\d(?:\.\d)?)?(.*)$", row.spectrum)
    if not m:
        return True
    letter, subclass = m.group(1), float(m.group(2) or 5.0)
    expected = DWARF_MAGNITUDE[letter] + DWARF_MAGNITUDE_STEP[letter] * subclass
    absolute = absolute_magnitude(row)
    if absolute > expected + 3.0:
        return False  # fainter than any star of its class
    return "I" in m.group(3)[:4] or absolute > expected - 3.0


def estimated_mass(row):
    if row.parallax <= 0:
        return 1.0
    absolute = absolute_magnitude(row)
    if re.search(r"(III|II|Ib|Ia|IV)", row.spectrum) and not row.spectrum.startswith("D"):
        return 2.0
    table = MASS_BY_MAGNITUDE
    if absolute <= table[0][0]:
        return table[0][1]
    for (m0, k0), (m1, k1) in zip(table, table[1:]):
        if absolute <= m1:
            return round(k0 + (k1 - k0) * (absolute - m0) / (m1 - m0), 2)
    return table[-1][1]


def build(stellarium):
    stars_dir = os.path.join(stellarium, "stars", "default")
    sky_dir = os.path.join(stellarium, "skycultures")
    with open(os.path.join(stars_dir, "stars_hip_sp_0v0_4.cat"), encoding="utf-8") as f:
        spectra = f.read().split("\n")
    names = read_names(stars_dir, sky_dir)
    errors = read_parallax_errors(stars_dir)
    landmark_hips = {}
    for name, designation in LANDMARKS.items():
        found = [hip for hip, n in names.items() if ("designation:" + designation) in n]
        if len(found) != 1:
            raise SystemExit("landmark %s (%s) not found once" % (name, designation))
        landmark_hips[found[0]] = name

    rows = []
    for filename in HIPPARCOS_FILES:
        for hip, ra, dec, plx, vmag, spectrum in read_hipparcos_file(
                os.path.join(stars_dir, filename), spectra):
            if plx <= 0:
                continue
            row = Row(hip, best_name(hip, vmag, names), ra, dec, plx, 3261.56 / plx, vmag,
                      spectrum, "hip")
            # The landmarks stand in fixed sectors: their distances are for the table only.
            if hip in landmark_hips or (row.ly <= MAX_LY * 1.2 and plausible(row) and
                                        errors.get(hip, plx) <= MAX_PARALLAX_ERROR * plx):
                rows.append(row)
    systems = group_systems(rows)

    # Familiar names, masses and companions from the typed list; what Hipparcos lacks is kept.
    kept = []
    for typed in read_typed_list():
        near = [s for s in systems if abs(s.ly - typed.ly) < 0.12 * typed.ly and
                angle_between(s, typed) < MATCH_DEGREES]
        if near:
            s = min(near, key=lambda s: s.vmag)
            s.name, s.mass, s.weight = typed.name, typed.mass, typed.weight
            s.companions = max(s.companions, typed.companions)
            s.listed = True
        elif typed.spectrum[0] in "MD":
            typed.listed = True
            kept.append(typed)
        else:
            print("not in the catalogue, left out: " + typed.name, file=sys.stderr)
    for s in systems:
        if s.hip in landmark_hips:
            s.name, s.weight, s.landmark = landmark_hips[s.hip], 2, True

    for s in systems:
        north = s.ly * sky_frame.galactic_vector(s.ra, s.dec)[2]
        wanted = getattr(s, "listed", False) or getattr(s, "landmark", False)
        if wanted or (s.ly <= MAX_LY and NORTH_LY[0] <= north <= NORTH_LY[1]):
            kept.append(s)
    for s in kept:
        if s.mass is None:
            s.mass = estimated_mass(s)
    names_seen = {}
    for s in kept:
        if s.name in names_seen:
            raise SystemExit("two rows named %s" % s.name)
        names_seen[s.name] = s
    return sorted(kept, key=lambda s: (s.ly, s.name))


def write(rows):
    lines = [
        "# Real stars near Sol, for tools/authoring/named_stars.py and the content tests.",
        "# Written by tools/authoring/real_stars.py; edit that script, not this file.",
        "#",
        "# Source: the Hipparcos catalogue (ESA 1997, The Hipparcos and Tycho Catalogues,",
        "# ESA SP-1200) as shipped in the star files of Stellarium 0.22, Debian package",
        "# stellarium-data, licence GPL-2+. Names from Stellarium's name files (IAU proper names,",
        "# Bayer and Flamsteed designations, GCVS names, HD numbers) or, for well-known nearby",
        "# stars, the familiar names of nearby_stars.txt. Rows with source \"typed\" are stars",
        "# Hipparcos lacks, typed by hand from published values into nearby_stars.txt.",
        "#",
        "# hip: Hipparcos number (0: typed). ra, dec: J2000, degrees. parallax: mas. ly: light",
        "# years (3261.56 / parallax). vmag: V magnitude (99: unknown). mass: solar masses,",
        "# estimated from the absolute magnitude where the list gives none. companions: other",
        "# stars of the system. weight: 0 ordinary, 1 well known, 2 a landmark.",
        "#: hip\tname\tra\tdec\tparallax\tly\tvmag\tspectrum\tmass\tcompanions\tweight\tsource",
    ]
    for s in rows:
        lines.append("%d\t%s\t%.5f\t%.5f\t%.2f\t%.3f\t%.2f\t%s\t%.2f\t%d\t%d\t%s" % (
            s.hip, s.name, s.ra, s.dec, s.parallax, s.ly, s.vmag, s.spectrum or "-", s.mass,
            s.companions, s.weight, s.source))
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--stellarium", default="/usr/share/stellarium",
                        help="Stellarium's data folder (Debian: /usr/share/stellarium)")
    opts = parser.parse_args()
    if not os.path.isdir(os.path.join(opts.stellarium, "stars", "default")):
        raise SystemExit("no Stellarium star files under %s: apt-get install stellarium-data"
                         % opts.stellarium)
    rows = build(opts.stellarium)
    write(rows)
    print("%d rows written to %s" % (len(rows), os.path.relpath(OUTPUT)))


if __name__ == "__main__":
    main()
