#!/usr/bin/env python3
"""Draws the toolbar buttons and the body pictures of the planet tree as grey maps.

    tools/authoring/pictures.py      # rewrites data/toolbar_icons.pgm, data/feature_icons.pgm
                                     # and data/body_images.pgm

The pictures are intensities 0..255 that the program adds onto its page ramp, so only light
matters: shapes are lit from the upper left, stars glow, gas giants carry bands. Everything is
computed from the parameters below and a fixed seed, so a run always gives the same files.
"""
import math
import os
import random

SEED = 4077
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.p = [[0.0] * w for _ in range(h)]

    def add(self, x, y, v):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = max(self.p[y][x], v)

    def put(self, x, y, v):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = v

    def line(self, x0, y0, x1, y1, v, width=1.0):
        # Anti-aliased by distance to the segment.
        for y in range(self.h):
            for x in range(self.w):
                d = seg_distance(x + 0.5, y + 0.5, x0, y0, x1, y1)
                a = clamp(width / 2 + 0.5 - d, 0, 1)
                if a > 0:
                    self.add(x, y, v * a)

    def rect(self, x0, y0, x1, y1, v):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.add(x, y, v)

    def frame(self, x0, y0, x1, y1, v):
        for x in range(x0, x1 + 1):
            self.add(x, y0, v)
            self.add(x, y1, v)
        for y in range(y0, y1 + 1):
            self.add(x0, y, v)
            self.add(x1, y, v)

    def disc(self, cx, cy, r, shade):
        """A sphere of radius r; shade(nx, ny, nz, u, v) gives its light at each point."""
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
                d2 = dx * dx + dy * dy
                edge = clamp((1 - math.sqrt(d2)) * r + 0.5, 0, 1)
                if edge <= 0:
                    continue
                nz = math.sqrt(max(0.0, 1 - min(d2, 1)))
                self.add(x, y, clamp(shade(dx, dy, nz), 0, 255) * edge)

    def glow(self, cx, cy, r, peak, reach):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d <= r:
                    v = peak
                else:
                    v = peak * math.exp(-(d - r) / reach) * 0.75
                self.add(x, y, v)

    def rows(self):
        return [[int(round(clamp(v, 0, 255))) for v in row] for row in self.p]


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


def seg_distance(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else clamp(((px - x0) * dx + (py - y0) * dy) / l2, 0, 1)
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


def lambert(nx, ny, nz):
    # Light from the upper left and a little from the front.
    lx, ly, lz = -0.55, -0.55, 0.63
    return max(0.0, nx * lx + ny * ly + nz * lz)


def noise2(rng, size=8):
    grid = [[rng.random() for _ in range(size + 1)] for _ in range(size + 1)]

    def at(u, v):
        u, v = (u + 1) / 2 * size, (v + 1) / 2 * size
        i, j = int(clamp(u, 0, size - 1e-6)), int(clamp(v, 0, size - 1e-6))
        fu, fv = u - i, v - j
        fu, fv = fu * fu * (3 - 2 * fu), fv * fv * (3 - 2 * fv)
        a = grid[j][i] * (1 - fu) + grid[j][i + 1] * fu
        b = grid[j + 1][i] * (1 - fu) + grid[j + 1][i + 1] * fu
        return a * (1 - fv) + b * fv

    return at


# ---- Toolbar buttons (48 x 48) ----------------------------------------------------------------


def button():
    c = Canvas(48, 48)
    c.frame(1, 1, 46, 46, 150)
    c.frame(2, 2, 45, 45, 70)
    return c


def star(c, cx, cy, r, v):
    c.glow(cx, cy, r, v, 1.6)
    for a in range(4):
        ang = a * math.pi / 4
        c.line(cx - math.cos(ang) * r * 2.6, cy - math.sin(ang) * r * 2.6,
               cx + math.cos(ang) * r * 2.6, cy + math.sin(ang) * r * 2.6, v * 0.5, 0.8)


def icon_trade():
    c = button()
    c.line(8, 38, 40, 38, 110)
    c.line(9, 10, 9, 38, 110)
    pts = [(10, 33), (16, 27), (21, 30), (27, 19), (32, 23), (39, 11)]
    for a, b in zip(pts, pts[1:]):
        c.line(a[0], a[1], b[0], b[1], 255, 1.6)
    for x in range(13, 40, 6):
        c.line(x, 38, x, 40, 110)
    return c


def icon_planets():
    c = button()
    c.disc(21, 25, 12, lambda nx, ny, nz: 60 + 190 * lambert(nx, ny, nz))
    c.line(5, 31, 37, 17, 200, 1.2)  # a ring crossing the planet
    c.disc(38, 11, 4, lambda nx, ny, nz: 50 + 200 * lambert(nx, ny, nz))
    return c


def icon_stalks():
    c = button()
    c.line(10, 40, 38, 40, 100)
    c.line(24, 14, 24, 40, 170, 1.3)
    c.line(20, 40, 28, 40, 200, 1.3)
    star(c, 24, 12, 3.2, 255)
    return c


def icon_grid():
    c = button()
    for k in range(4):
        p = 8 + k * 11
        c.line(p, 7, p, 41, 140)
        c.line(7, p, 41, p, 140)
    digits = {"1": ["010", "110", "010", "010", "111"], "2": ["111", "001", "111", "100", "111"]}
    for (dx, dy, ch) in ((10, 10, "1"), (21, 10, "2"), (10, 21, "2")):
        for r, row in enumerate(digits[ch]):
            for k, bit in enumerate(row):
                if bit == "1":
                    c.add(dx + k, dy + r, 255)
    return c


def icon_routes():
    c = button()
    c.line(13, 34, 35, 14, 190, 1.5)
    c.line(13, 34, 36, 36, 110, 1.0)
    star(c, 13, 34, 3.0, 255)
    star(c, 35, 14, 3.0, 255)
    c.glow(36, 36, 1.5, 200, 1.0)
    return c


def icon_names():
    c = button()
    star(c, 13, 24, 3.2, 255)
    # A label: the lines of a word beside the star.
    c.rect(22, 21, 40, 22, 210)
    c.rect(22, 26, 34, 27, 150)
    c.line(22, 30, 40, 30, 90)
    return c


def icon_galaxy():
    c = button()
    rng = random.Random(SEED + 6)
    c.glow(24, 24, 3.0, 255, 2.0)
    for arm in range(2):
        for k in range(260):
            t = k / 260 * 3.4
            r = 3 + t * 5.5
            a = t * 1.9 + arm * math.pi
            x = 24 + math.cos(a) * r + rng.uniform(-1.2, 1.2)
            y = 24 + math.sin(a) * r * 0.72 + rng.uniform(-1.0, 1.0)
            c.add(int(x), int(y), 230 - t * 40)
    return c


TOOLBAR = [icon_trade, icon_planets, icon_stalks, icon_grid, icon_routes, icon_names, icon_galaxy]


# ---- Feature buttons (48 x 48): the column above the toolbar -------------------------------


def icon_jump_route():
    # Three hops of a route: stars joined by a dotted line, the last one ringed.
    c = button()
    hops = [(9, 38), (19, 24), (30, 29), (39, 10)]
    for a, b in zip(hops, hops[1:]):
        c.line(a[0], a[1], b[0], b[1], 70, 0.8)
        steps = int(math.hypot(b[0] - a[0], b[1] - a[1]) / 3)
        for k in range(1, steps, 2):
            t = k / steps
            c.glow(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, 0.7, 200, 1.0)
    for (x, y) in hops[:-1]:
        c.glow(x, y, 1.8, 255, 1.4)
    star(c, hops[-1][0], hops[-1][1], 2.6, 255)
    ring = [(hops[-1][0] + 6 * math.cos(a / 16 * 2 * math.pi),
             hops[-1][1] + 6 * math.sin(a / 16 * 2 * math.pi)) for a in range(17)]
    for a, b in zip(ring, ring[1:]):
        c.line(a[0], a[1], b[0], b[1], 150, 0.9)
    return c


def icon_trade_advisor():
    # A cargo crate with an arrow out of it and a rising price line.
    c = button()
    c.frame(8, 24, 24, 40, 200)
    c.line(8, 24, 24, 40, 110)
    c.line(24, 24, 8, 40, 110)
    c.line(26, 32, 40, 18, 255, 1.6)
    c.line(40, 18, 33, 18, 255, 1.4)
    c.line(40, 18, 40, 25, 255, 1.4)
    star(c, 14, 12, 2.4, 230)
    return c


def icon_colour_modes():
    # A star disc cut into shaded sectors: what the colour of a star means.
    c = button()
    shades = [255, 90, 190, 130, 230, 60]
    for y in range(48):
        for x in range(48):
            dx, dy = x + 0.5 - 24, y + 0.5 - 24
            d = math.hypot(dx, dy)
            if d <= 14:
                k = int((math.atan2(dy, dx) + math.pi) / (2 * math.pi) * len(shades)) % len(shades)
                c.add(x, y, shades[k] * clamp(14.5 - d, 0, 1))
    return c


def icon_star_filter():
    # A funnel with a star above it and one below: only some stars pass.
    c = button()
    c.line(9, 14, 39, 14, 210, 1.3)
    c.line(9, 14, 21, 27, 210, 1.3)
    c.line(39, 14, 27, 27, 210, 1.3)
    c.line(21, 27, 21, 37, 210, 1.3)
    c.line(27, 27, 27, 37, 210, 1.3)
    star(c, 15, 8, 1.6, 180)
    star(c, 33, 8, 1.6, 180)
    star(c, 24, 41, 2.0, 255)
    return c


FEATURES = [icon_jump_route, icon_trade_advisor, icon_colour_modes, icon_star_filter]

# ---- Body pictures (32 x 32), one per body class 0..34 -----------------------------------------


def rocky(rng, r, base, craters, rough):
    n = noise2(rng, 6)
    holes = [(rng.uniform(-0.7, 0.7), rng.uniform(-0.7, 0.7), rng.uniform(0.08, 0.22))
             for _ in range(craters)]

    def shade(nx, ny, nz):
        v = base * (0.25 + 0.75 * lambert(nx, ny, nz))
        v *= 1 - rough + rough * 2 * n(nx, ny)
        for (hx, hy, hr) in holes:
            d = math.hypot(nx - hx, ny - hy)
            if d < hr:
                v *= 0.55 + 0.45 * d / hr
        return v

    c = Canvas(32, 32)
    c.disc(16, 16, r, shade)
    return c


def clouded(rng, r, base, cloud, swirl, spots=0.0):
    n = noise2(rng, 5)
    m = noise2(rng, 9)

    def shade(nx, ny, nz):
        light = 0.2 + 0.8 * lambert(nx, ny, nz)
        land = base * (0.6 + 0.8 * m(nx, ny)) if m(nx, ny) > spots else base * 0.5
        cl = clamp((n(nx + swirl * ny, ny) - 0.45) * 4, 0, 1) * cloud
        return (land * (1 - cl) + 255 * cl) * light

    c = Canvas(32, 32)
    c.disc(16, 16, r, shade)
    # A thin bright rim of atmosphere.
    c.glow(16, 16, r, 0, 1)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
            if r - 0.5 < d < r + 1.2:
                c.add(x, y, 70)
    return c


def banded(rng, r, base, bands, storm):
    wob = noise2(rng, 4)

    def shade(nx, ny, nz):
        v = math.sin((ny + 0.08 * wob(nx, ny)) * bands * math.pi) * 0.5 + 0.5
        light = 0.2 + 0.8 * lambert(nx, ny, nz)
        s = 0.0
        if storm:
            d = math.hypot((nx - 0.25) / 1.6, ny - 0.3)
            s = clamp(1 - d / 0.16, 0, 1)
        return (base * (0.55 + 0.45 * v) + 80 * s) * light

    c = Canvas(32, 32)
    c.disc(16, 16, r, shade)
    return c


def star_picture(r, peak, reach, rays):
    c = Canvas(32, 32)
    c.glow(16, 16, r, peak, reach)
    for k in range(rays):
        a = k * math.pi / rays * 2 + 0.4
        c.line(16, 16, 16 + math.cos(a) * (r + 9), 16 + math.sin(a) * (r + 9), peak * 0.45, 0.9)
    return c


def pair_node():
    c = Canvas(32, 32)
    c.glow(10, 16, 3.5, 230, 1.6)
    c.glow(23, 16, 2.5, 200, 1.4)
    for k in range(40):  # their common orbit
        a = k / 40 * 2 * math.pi
        c.add(int(16 + math.cos(a) * 11), int(16 + math.sin(a) * 5), 90)
    return c


def asteroid(rng):
    c = Canvas(32, 32)
    n = noise2(rng, 5)
    for y in range(32):
        for x in range(32):
            dx, dy = (x + 0.5 - 16) / 11, (y + 0.5 - 16) / 7
            a = math.atan2(dy, dx)
            limit = 0.8 + 0.25 * math.sin(3 * a + 1) + 0.15 * math.sin(5 * a)
            d = math.hypot(dx, dy)
            if d < limit:
                nz = math.sqrt(max(0.0, 1 - (d / limit) ** 2))
                v = 200 * (0.25 + 0.75 * lambert(dx / limit, dy / limit, nz)) * (0.6 + 0.8 * n(dx, dy))
                c.add(x, y, clamp(v, 0, 255))
    return c


def station(kind):
    c = Canvas(32, 32)
    if kind == 32:  # trading post: a hub with docking arms
        c.disc(16, 16, 5, lambda nx, ny, nz: 60 + 190 * lambert(nx, ny, nz))
        for (x0, y0, x1, y1) in ((3, 16, 11, 16), (21, 16, 29, 16), (16, 3, 16, 11), (16, 21, 16, 29)):
            c.line(x0, y0, x1, y1, 200, 2.0)
        for (x, y) in ((3, 16), (29, 16), (16, 3), (16, 29)):
            c.rect(x - 1, y - 1, x + 1, y + 1, 255)
    elif kind == 33:  # orbital station: a wheel on spokes
        for k in range(120):
            a = k / 120 * 2 * math.pi
            for rr in (11.0, 12.0):
                c.add(int(16 + math.cos(a) * rr), int(16 + math.sin(a) * rr), 220)
        for k in range(4):
            a = k * math.pi / 2 + 0.3
            c.line(16, 16, 16 + math.cos(a) * 11, 16 + math.sin(a) * 11, 150, 1.2)
        c.disc(16, 16, 3, lambda nx, ny, nz: 80 + 170 * lambert(nx, ny, nz))
    else:  # orbital city: stacked decks and towers
        c.disc(16, 18, 11, lambda nx, ny, nz: 40 + 120 * lambert(nx, ny, nz) if ny > -0.1 else 0)
        for (x, h) in ((9, 9), (13, 14), (17, 11), (21, 16), (24, 8)):
            c.rect(x, 18 - h, x + 2, 18, 230)
        c.line(4, 18, 28, 18, 255, 1.5)
    return c


def bodies():
    rng = random.Random(SEED)
    pics = [pair_node(), asteroid(rng)]
    pics += [
        rocky(rng, 6, 170, 3, 0.25),   # 2 small barren sphere of rock
        rocky(rng, 8, 180, 5, 0.3),    # 3 barren rocky planetoid
        clouded(rng, 9, 150, 0.35, 0.5),  # 4 thin atmosphere
        rocky(rng, 9, 220, 0, 0.6),    # 5 highly volcanic
        clouded(rng, 10, 120, 0.8, 1.5),  # 6 ammonia weather
        clouded(rng, 10, 140, 0.7, 0.8),  # 7 methane weather
        clouded(rng, 10, 110, 0.9, 1.2),  # 8 water weather, corrosive
        clouded(rng, 8, 160, 0.45, 0.9, 0.45),  # 9 small terraformed
        clouded(rng, 10, 150, 0.5, 1.0, 0.5),   # 10 indigenous life
        clouded(rng, 10, 170, 0.45, 0.7, 0.5),  # 11 terraformed with introduced life
        clouded(rng, 10, 200, 1.0, 0.4),  # 12 thick corrosive atmosphere
        banded(rng, 11, 170, 5, False),  # 13 small gas giant
        banded(rng, 12, 180, 7, False),  # 14 medium gas giant
        banded(rng, 13, 190, 9, True),   # 15 large gas giant
        banded(rng, 14, 200, 11, True),  # 16 very large gas giant
    ]
    brown = banded(rng, 11, 90, 4, False)  # 17 brown dwarf: dim, banded, a faint glow
    brown.glow(16, 16, 11, 0, 1)
    pics.append(brown)
    # 18..31: stars, from the faintest red to the bluest supergiants: size and glow grow.
    stars = [(2.0, 150, 1.2, 4), (2.0, 130, 1.0, 0), (2.5, 170, 1.3, 0), (3.0, 200, 1.6, 4),
             (3.5, 230, 1.9, 4), (3.8, 245, 2.1, 4), (4.0, 255, 2.4, 6), (1.5, 255, 1.0, 4),
             (6.0, 190, 2.8, 0), (7.0, 220, 3.0, 4), (4.5, 255, 3.0, 8), (8.0, 235, 3.4, 6),
             (8.5, 255, 3.8, 8), (4.0, 240, 2.2, 0)]
    for k, (r, peak, reach, rays) in enumerate(stars):
        pic = star_picture(r, peak, reach, rays)
        if k == 13:  # contact binary: two touching stars
            pic = Canvas(32, 32)
            pic.glow(12, 16, 4.0, 240, 2.0)
            pic.glow(20, 16, 3.5, 230, 2.0)
        pics.append(pic)
    pics += [station(32), station(33), station(34)]
    assert len(pics) == 35
    return pics


def write_pgm(path, name, pictures, w, h, note):
    rows = []
    for pic in pictures:
        rows += pic.rows()
    with open(path, "w") as f:
        f.write("P2\n# %s\n# Made by tools/authoring/pictures.py; edit that, then run it.\n" % note)
        f.write("#! bytes %s\n%d %d\n255\n" % (name, w, h * len(pictures)))
        for row in rows:
            f.write(" ".join(str(v) for v in row) + "\n")


def main():
    write_pgm(os.path.join(ROOT, "data", "toolbar_icons.pgm"), "ToolbarIcons",
              [make() for make in TOOLBAR], 48, 48,
              "Toolbar buttons, one below the other: trade page, planets, stalks, grid, routes, names, galaxy.")
    write_pgm(os.path.join(ROOT, "data", "feature_icons.pgm"), "FeatureIcons",
              [make() for make in FEATURES], 48, 48,
              "Feature buttons, one below the other: jump route, trade advisor, colour modes, star filter.")
    write_pgm(os.path.join(ROOT, "data", "body_images.pgm"), "BodyImages", bodies(), 32, 32,
              "Planet-tree pictures, one per body class 0..34, one below the other.")


if __name__ == "__main__":
    main()
