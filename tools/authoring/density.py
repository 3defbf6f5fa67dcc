#!/usr/bin/env python3
"""Writes data/density.pgm: the galaxy's star density, 128 x 128 cells of 64 x 64 sectors.

    python3 tools/authoring/density.py                    # writes the map and checks it
    python3 tools/authoring/density.py --preview map.png  # also draws it, north up, 4x

Our own model of a barred spiral galaxy, built from smooth pieces:

- a bulge drawn out along the bar, whose flat, saturated top spans exactly columns 56..71 of
  row 64 (its size is solved for), with a soft glow around it;
- a bar along row 64, fading from the bulge to the arm roots at the bar's ends;
- an exponential disc that thins inside the bar's reach and falls off beyond its rim;
- four trailing logarithmic spiral arms of one pitch, winding anticlockwise outwards on the
  overview. Each named arm's phase is set so that its ridge runs through the place where the
  overview labels it (the Intermediate Arm's label lies outside the map, beyond the galaxy's
  rim); the fourth, unnamed arm lies midway between the Major and Norma arms, and the bar's
  length is chosen so that the Major arm rises from its eastern end;
- a short local spur between the Major and Perseus arms, running just east of the home sector
  (where the Sun's neighbourhood sits, like the real one, between two great arms);
- dark dust lanes along the concave edge of each arm, star clouds along the arms and smooth
  value noise (fixed seed) elsewhere.

Cell (row, column) is the sample at sector (column << 6, row << 6); the sector generator
interpolates between samples and takes about density / 4 stars per sector. The sum is shifted
so that exactly 11548 cells are non-zero (the rim fades to 1 before the empty cells), and the
four cells around the home sector take their fixed values through small Gaussian bumps (the
spur brings the field within a few units of them already). The script checks every fixed
value, the border, the count and that each named arm is a ridge at its label.
"""

import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "data", "density.pgm")

SIZE = 128
SEED = 1968
NON_ZERO = 11548
CENTRE = (63.5, 64.0)  # column, row: the middle of the saturated run of row 64
CORE_ROW, CORE_FIRST, CORE_LAST = 64, 56, 71
FIXED_CELLS = {(84, 92): 61, (84, 93): 65, (85, 92): 50, (85, 93): 75}  # around the home sector

# Arm anchors: the overview's label positions, as cells (sector >> 6).
ARM_ANCHORS = {
    "Major": (3328 >> 6, 7168 >> 6),
    "Perseus": (6656 >> 6, 4096 >> 6),
    "Norma": (4096 >> 6, 1280 >> 6),
}

ARM_PITCH_DEG = 22.0
ARM_STRENGTH = {"Major": 1.0, "Norma": 0.95, "Perseus": 0.8, "Outer": 0.7}
ARM_WIDTH = 3.0  # cells at the root; arms widen outwards
ARM_WIDEN = 0.06  # cells of width per cell of radius
ARM_AMPLITUDE = 130.0
ARM_END = 57.0  # arms fade out towards this radius
LANE_OFFSET = 1.7  # dust lane: this many widths inside the arm's ridge...
LANE_DEPTH = 0.3  # ...taking away this share of the local density

# The local spur: a short, fainter arm between the Major and Perseus arms that runs just east
# of the home sector, from SPUR_START to SPUR_END cells out.
SPUR_ANCHOR = (94.5, 87.0)  # column, row
SPUR_PITCH_DEG = 24.0
SPUR_START, SPUR_END = 27.0, 47.0
SPUR_STRENGTH = 0.85

DISC_PEAK = 300.0  # the disc's density extrapolated to the centre
DISC_SCALE = 16.0  # cells
DISC_HOLE = 11.0  # the disc thins inside about this radius
DISC_RIM = 58.0  # beyond this radius the disc falls off faster
DISC_RIM_WIDTH = 4.0

BAR_HALF_LENGTH = 21.0  # cells; fixed below so that the Major arm leaves the bar's eastern end
BAR_HALF_WIDTH = 4.5
BAR_PEAK = 90.0

BULGE_PEAK = 300.0
BULGE_POWER = 2.5  # a flattened top with soft shoulders
BULGE_FLATTENING = 0.8  # the bulge is drawn out along the bar: its height over its length
GLOW_PEAK, GLOW_SCALE = 160.0, 8.0  # the bulge's soft outer light
GLOW_FLATTENING = 0.85

NOISE_OCTAVES = ((9.0, 0.15), (4.5, 0.08), (2.25, 0.04))  # (cell size, amplitude)
ARM_CLUMP = (4.0, 0.3)  # star clouds along the arms: (cell size, amplitude)


def value_noise(rng, cell):
    """Smooth noise in -1..1: random values on a grid of the given cell size, interpolated
    with a smoothstep."""
    n = int(SIZE / cell) + 3
    grid = [[rng.uniform(-1.0, 1.0) for _ in range(n)] for _ in range(n)]

    def at(x, y):
        gx, gy = x / cell, y / cell
        ix, iy = int(math.floor(gx)), int(math.floor(gy))
        fx, fy = gx - ix, gy - iy
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = grid[iy][ix], grid[iy][ix + 1]
        c, d = grid[iy + 1][ix], grid[iy + 1][ix + 1]
        return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy

    return at


def polar(col, row):
    dx, dy = col - CENTRE[0], row - CENTRE[1]
    return math.hypot(dx, dy), math.atan2(dy, dx)


WIND = 1.0 / math.tan(math.radians(ARM_PITCH_DEG))  # radians of turn per unit of ln r


def arm_phases():
    """Each arm's angle at r = 1; the arm's ridge lies at phase + WIND ln r."""
    phases = {}
    for name, (col, row) in ARM_ANCHORS.items():
        r, theta = polar(col, row)
        phases[name] = (theta - WIND * math.log(r)) % (2 * math.pi)
    # The fourth, unnamed arm lies midway between the Major and Norma arms.
    a, b = phases["Major"], phases["Norma"]
    gap = (b - a) % (2 * math.pi)
    phases["Outer"] = (a + gap / 2) % (2 * math.pi)
    return phases


def bar_half_length(phases):
    """The radius at which the Major arm points due east, nearest to BAR_HALF_LENGTH."""
    best = None
    for turn in range(-3, 6):
        r = math.exp((2 * math.pi * turn - phases["Major"]) / WIND)
        if best is None or abs(r - BAR_HALF_LENGTH) < abs(best - BAR_HALF_LENGTH):
            best = r
    return best


def arm_offset(r, theta, phase):
    """Distance in cells across the arm from its ridge at this radius (+ outwards along
    the turn)."""
    target = phase + WIND * math.log(max(r, 1.0))
    d = (theta - target + math.pi) % (2 * math.pi) - math.pi
    return d * r


def structure(phases, bar_length, noise, clumps):
    """Disc, bar and arms with their lanes and noise: everything but the bulge."""
    return [[structure_at(col, row, phases, bar_length, noise, clumps) for col in range(SIZE)]
            for row in range(SIZE)]


def structure_at(col, row, phases, bar_length, noise, clumps):
    r, theta = polar(col, row)
    dx, dy = col - CENTRE[0], row - CENTRE[1]
    disc = DISC_PEAK * math.exp(-r / DISC_SCALE)
    disc *= 1.0 - 0.75 * math.exp(-(r / DISC_HOLE) ** 2)
    disc /= 1.0 + math.exp((r - DISC_RIM) / DISC_RIM_WIDTH)
    bar = BAR_PEAK * math.exp(-(dy / BAR_HALF_WIDTH) ** 2)
    bar /= 1.0 + math.exp((abs(dx) - bar_length) / 1.6)
    arms = lanes = 0.0
    width = ARM_WIDTH + ARM_WIDEN * r
    rise = 1.0 / (1.0 + math.exp(-(r - bar_length) / 2.0))
    fade = 1.0 / (1.0 + math.exp((r - ARM_END) / 4.0))
    for name, phase in phases.items():
        off = arm_offset(r, theta, phase)
        strength = ARM_STRENGTH[name] * rise * fade
        arms += strength * math.exp(-0.5 * (off / width) ** 2)
        # The lane runs along the arm's concave edge, at the larger angle: the arms
        # trail, so the disc turns clockwise on the overview and meets them there.
        lane = (off - LANE_OFFSET * width) / (0.5 * width)
        lanes += strength * math.exp(-0.5 * lane * lane)
    spur_r0, spur_theta0 = polar(*SPUR_ANCHOR)
    spur_wind = 1.0 / math.tan(math.radians(SPUR_PITCH_DEG))
    target = spur_theta0 + spur_wind * math.log(max(r, 1.0) / spur_r0)
    off = ((theta - target + math.pi) % (2 * math.pi) - math.pi) * r
    span = (1.0 / (1.0 + math.exp(-(r - SPUR_START) / 2.5))) * (
        1.0 / (1.0 + math.exp((r - SPUR_END) / 2.5)))
    arms += SPUR_STRENGTH * span * math.exp(-0.5 * (off / (0.8 * width)) ** 2)
    arms *= ARM_AMPLITUDE * (1.0 + ARM_CLUMP[1] * clumps(col, row)) * math.exp(-r / 90.0)
    texture = (1.0 - LANE_DEPTH * min(1.0, lanes)) * (
        1.0 + sum(a * n(col, row) for n, (_cell, a) in zip(noise, NOISE_OCTAVES)))
    # The core stays calm: lanes and noise fade out towards the middle.
    calm = math.exp(-(r / 18.0) ** 2)
    glow_r = math.hypot(dx, dy / GLOW_FLATTENING)
    glow = GLOW_PEAK * math.exp(-((glow_r / GLOW_SCALE) ** 1.5))
    return (disc + bar + arms) * (texture * (1.0 - calm) + calm) + glow


def with_bulge(base, radius):
    f = [row[:] for row in base]
    for row in range(SIZE):
        for col in range(SIZE):
            r = math.hypot(col - CENTRE[0], (row - CENTRE[1]) / BULGE_FLATTENING)
            f[row][col] += BULGE_PEAK * math.exp(-(r / radius) ** BULGE_POWER)
    return f


def rim_shift(f):
    """The value that the NON_ZERO-th largest inner cell has; the border cells stay empty."""
    inner = sorted((f[row][col] for row in range(1, SIZE - 1) for col in range(1, SIZE - 1)),
                   reverse=True)
    return inner[NON_ZERO - 1]


def quantise(f, shift):
    order = sorted(((f[row][col], row, col) for row in range(1, SIZE - 1)
                    for col in range(1, SIZE - 1)), reverse=True)
    keep = {(row, col) for _v, row, col in order[:NON_ZERO]}
    out = [[0] * SIZE for _ in range(SIZE)]
    for row, col in keep:
        out[row][col] = max(1, min(255, int(round(f[row][col] - shift + 1.0))))
    return out


def fix_home(f, shift):
    """Adds small Gaussian bumps, solved so that the four fixed cells around the home sector
    come out exactly; the local spur already brings the field within a few units of them."""
    cells = list(FIXED_CELLS)
    sigma = 1.3

    def kernel(a, b):
        return math.exp(-((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) / (2 * sigma * sigma))

    n = len(cells)
    m = [[kernel(cells[i], cells[j]) for j in range(n)] +
         [FIXED_CELLS[cells[i]] - (f[cells[i][0]][cells[i][1]] - shift + 1.0)] for i in range(n)]
    for i in range(n):  # Gauss-Jordan on the small, well conditioned kernel matrix
        m[i] = [v / m[i][i] for v in m[i]]
        for k in range(n):
            if k != i:
                m[k] = [x - m[k][i] * y for x, y in zip(m[k], m[i])]
    for row in range(SIZE):
        for col in range(SIZE):
            f[row][col] += sum(m[i][n] * kernel((row, col), cells[i]) for i in range(n))


def build():
    rng = random.Random(SEED)
    noise = [value_noise(rng, cell) for cell, _a in NOISE_OCTAVES]
    clumps = value_noise(rng, ARM_CLUMP[0])
    phases = arm_phases()
    bar_length = bar_half_length(phases)

    base = structure(phases, bar_length, noise, clumps)
    shift = rim_shift(base)  # the bulge does not reach the rim

    # The bulge's radius is found so that row 64 saturates exactly over columns 56..71.
    lo, hi = 3.0, 16.0
    for _ in range(60):
        mid = (lo + hi) / 2
        f = with_bulge(base, mid)
        edge = max(f[CORE_ROW][CORE_FIRST - 1], f[CORE_ROW][CORE_LAST + 1]) - shift + 1.0
        inner = min(f[CORE_ROW][CORE_FIRST], f[CORE_ROW][CORE_LAST]) - shift + 1.0
        if inner < 255.5:
            lo = mid
        elif edge >= 254.5:
            hi = mid
        else:
            break
    fix_home(f, shift)
    return quantise(f, shift)


def check(cells):
    problems = []
    for row in range(SIZE):
        for col in (0, SIZE - 1):
            if cells[row][col] or cells[col][row]:
                problems.append("border cell (%d,%d) is not 0" % (row, col))
    count = sum(1 for row in cells for v in row if v)
    if count != NON_ZERO:
        problems.append("%d non-zero cells, not %d" % (count, NON_ZERO))
    for col in range(CORE_FIRST, CORE_LAST + 1):
        if cells[CORE_ROW][col] != 255:
            problems.append("core cell (64,%d) is %d" % (col, cells[CORE_ROW][col]))
    for col in (CORE_FIRST - 1, CORE_LAST + 1):
        if cells[CORE_ROW][col] == 255:
            problems.append("cell (64,%d) beyond the core is 255" % col)
    for (row, col), value in FIXED_CELLS.items():
        if cells[row][col] != value:
            problems.append("cell (%d,%d) is %d, not %d" % (row, col, cells[row][col], value))
    # Each named arm is a ridge at its anchor: denser there than a few cells to either side.
    for name, (col, row) in ARM_ANCHORS.items():
        r, theta = polar(col, row)
        here = cells[row][col]
        for side in (-1, 1):
            t = theta + side * 7.0 / r
            c = int(round(CENTRE[0] + r * math.cos(t)))
            w = int(round(CENTRE[1] + r * math.sin(t)))
            if cells[w][c] >= here:
                problems.append("the %s arm is no ridge at (%d,%d)" % (name, row, col))
    if problems:
        raise SystemExit("\n".join(problems))


def write_pgm(cells):
    lines = [
        "P2",
        "# The galaxy's star density: row = sector y >> 6, column = sector x >> 6.",
        "# Written by tools/authoring/density.py; edit that script, not this file.",
        "#! bytes DensityMap pad=129",
        "%d %d" % (SIZE, SIZE),
        "255",
    ]
    for row in cells:
        lines.append(" ".join(str(v) for v in row))
    with open(OUTPUT, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_preview(cells, path, scale=4):
    """A grey PNG of the map with sector y growing upwards, as the overview shows it."""
    raw = bytearray()
    for row in reversed(range(SIZE)):
        line = bytearray([0])
        for col in range(SIZE):
            line += bytes([cells[row][col]]) * scale
        for _ in range(scale):
            raw += line
    side = SIZE * scale

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    cells = build()
    check(cells)
    write_pgm(cells)
    if "--preview" in sys.argv:
        write_preview(cells, sys.argv[sys.argv.index("--preview") + 1])


if __name__ == "__main__":
    main()
