#!/usr/bin/env python3
"""Draws the program's icon: a sun with one planet on a tilted orbit, in a disc of night sky.

    tools/authoring/icon.py    # rewrites the files below

One list of shapes gives both the scalable icon and the pictures, so that they always agree:

    dist/icons/vantor-orbwick.svg           the scalable icon of the menu entry
    dist/icons/vantor-orbwick-N.png         the same at N x N pixels, N = 48, 128, 256
    data/window_icon.ppm                    64 x 64 colours of the window's own icon
    data/window_icon_alpha.pgm              and their opacity (compiled in, like all content)

The pictures are rasterised here with 4 x 4 samples per pixel (shapes are simple: discs, rings,
a tilted ellipse, radial gradients), and the PNG files are written with zlib, so a run always
gives the same bytes.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
VIEW = 256  # the drawing's own units: a 256 x 256 square
TILT = -24  # degrees the orbit is turned (clockwise is positive, as in SVG)
ORBIT = (128, 128, 96, 34)  # centre x, y, radii
PLANET_AT = 38  # degrees along the orbit from its right end, towards the viewer

# Gradient stops: (offset, colour, opacity).
SKY = [(0.0, "#26337c", 1), (0.65, "#10164a", 1), (1.0, "#070a28", 1)]
GLOW = [(0.0, "#ffd55a", 0.6), (0.55, "#ffb52e", 0.22), (1.0, "#ff9a1a", 0)]
SUN = [(0.0, "#fff8d2", 1), (0.6, "#ffd650", 1), (1.0, "#f5a524", 1)]
PLANET = [(0.0, "#9ff7d2", 1), (0.7, "#2fa583", 1), (1.0, "#17604e", 1)]
STARS = [(66, 64, 3.2), (184, 50, 2.6), (206, 172, 3.0), (52, 160, 2.4), (98, 214, 2.2),
         (160, 206, 1.8), (124, 30, 1.8), (222, 110, 2.0), (34, 112, 1.8)]


def planet_centre():
    cx, cy, rx, ry = ORBIT
    t = math.radians(PLANET_AT)
    return rotate(rx * math.cos(t), ry * math.sin(t), TILT, cx, cy)


def rotate(x, y, degrees, cx, cy):
    a = math.radians(degrees)
    return (cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a))


def shapes():
    """The drawing, back to front. Each shape: (kind, geometry, paint)."""
    px, py = planet_centre()
    out = [
        ("disc", (128, 128, 120), ("radial", "sky", 128, 128, 120, SKY)),
        ("ring", (128, 128, 118, 5), ("solid", "#5a68c0", 1)),
    ]
    out += [("disc", (x, y, r), ("solid", "#ffffff", 0.9)) for x, y, r in STARS]
    out += [
        ("ellipse", ORBIT + (7,), ("solid", "#72d2ff", 0.9)),
        ("disc", (128, 128, 54), ("radial", "glow", 128, 128, 54, GLOW)),
        ("disc", (128, 128, 28), ("radial", "sun", 120, 120, 36, SUN)),
        ("disc", (px, py, 16), ("radial", "planet", px - 5, py - 6, 22, PLANET)),
    ]
    return out


# ---- SVG ---------------------------------------------------------------------------------------


def svg():
    defs, body = [], []
    for kind, geo, paint in shapes():
        if paint[0] == "radial":
            _, name, gx, gy, gr, stops = paint
            rows = "".join(
                f'\n      <stop offset="{o:g}" stop-color="{c}" stop-opacity="{a:g}"/>'
                for o, c, a in stops)
            defs.append(f'    <radialGradient id="{name}" gradientUnits="userSpaceOnUse" '
                        f'cx="{gx:.2f}" cy="{gy:.2f}" r="{gr:g}">{rows}\n    </radialGradient>')
            fill = f'fill="url(#{name})"'
        else:
            fill = f'fill="{paint[1]}" fill-opacity="{paint[2]:g}"'
        if kind == "disc":
            x, y, r = geo
            body.append(f'  <circle cx="{x:.2f}" cy="{y:.2f}" r="{r:g}" {fill}/>')
        elif kind == "ring":
            x, y, r, w = geo
            body.append(f'  <circle cx="{x:g}" cy="{y:g}" r="{r:g}" fill="none" '
                        f'stroke="{paint[1]}" stroke-opacity="{paint[2]:g}" stroke-width="{w:g}"/>')
        else:
            x, y, rx, ry, w = geo
            body.append(f'  <ellipse cx="{x:g}" cy="{y:g}" rx="{rx:g}" ry="{ry:g}" fill="none" '
                        f'stroke="{paint[1]}" stroke-opacity="{paint[2]:g}" stroke-width="{w:g}" '
                        f'transform="rotate({TILT} {x:g} {y:g})"/>')
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{VIEW}" height="{VIEW}" '
            f'viewBox="0 0 {VIEW} {VIEW}">\n'
            "  <title>Vantor Orbwick</title>\n"
            "  <defs>\n" + "\n".join(defs) + "\n  </defs>\n" + "\n".join(body) + "\n</svg>\n")


# ---- Rasterising -------------------------------------------------------------------------------


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5))


def paint_at(paint, x, y):
    """Colour and opacity of a paint at a point of the drawing."""
    if paint[0] == "solid":
        return rgb(paint[1]), paint[2]
    _, _, gx, gy, gr, stops = paint
    t = min(math.hypot(x - gx, y - gy) / gr, 1.0)
    for (o0, c0, a0), (o1, c1, a1) in zip(stops, stops[1:]):
        if t <= o1:
            f = 0 if o1 == o0 else (t - o0) / (o1 - o0)
            c0, c1 = rgb(c0), rgb(c1)
            return tuple(u + (v - u) * f for u, v in zip(c0, c1)), a0 + (a1 - a0) * f
    return rgb(stops[-1][1]), stops[-1][2]


def inside(kind, geo, x, y):
    if kind == "disc":
        cx, cy, r = geo
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "ring":
        cx, cy, r, w = geo
        return abs(math.hypot(x - cx, y - cy) - r) <= w / 2
    cx, cy, rx, ry, w = geo
    ex, ey = rotate(x - cx, y - cy, -TILT, 0, 0)
    f = (ex / rx) ** 2 + (ey / ry) ** 2 - 1
    grad = math.hypot(2 * ex / (rx * rx), 2 * ey / (ry * ry))
    return grad > 0 and abs(f) / grad <= w / 2  # distance to the curve, to first order


def bounds(kind, geo):
    if kind == "ellipse":
        cx, cy, rx, _, w = geo
        r = rx + w
    else:
        cx, cy, r = geo[0], geo[1], geo[2] + (geo[3] if kind == "ring" else 0)
    return cx - r, cy - r, cx + r, cy + r


def rasterise(size, samples=4):
    """size x size pixels as rows of (r, g, b, a) floats 0..1, straight alpha."""
    scale = VIEW / size
    picture = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    offsets = [(i + 0.5) / samples for i in range(samples)]
    for kind, geo, paint in shapes():
        x0, y0, x1, y1 = bounds(kind, geo)
        for py in range(max(0, int(y0 / scale)), min(size, int(y1 / scale) + 1)):
            for px in range(max(0, int(x0 / scale)), min(size, int(x1 / scale) + 1)):
                acc_c, acc_a = [0.0, 0.0, 0.0], 0.0
                for oy in offsets:
                    for ox in offsets:
                        x, y = (px + ox) * scale, (py + oy) * scale
                        if inside(kind, geo, x, y):
                            c, a = paint_at(paint, x, y)
                            acc_a += a
                            for k in range(3):
                                acc_c[k] += c[k] * a
                if acc_a <= 0:
                    continue
                n = samples * samples
                src_a = acc_a / n
                src_c = [v / acc_a for v in acc_c]
                dr, dg, db, da = picture[py][px]
                out_a = src_a + da * (1 - src_a)
                mix = [(s * src_a + d * da * (1 - src_a)) / out_a
                       for s, d in zip(src_c, (dr, dg, db))]
                picture[py][px] = (mix[0], mix[1], mix[2], out_a)
    return [[tuple(min(255, max(0, round(v * 255))) for v in p) for p in row] for row in picture]


# ---- Writing -----------------------------------------------------------------------------------


def png(picture):
    size = len(picture)
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in picture)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plain_map(picture, magic, channels, array, what):
    size = len(picture)
    lines = [magic, f"# {what}", "# Made by tools/authoring/icon.py; edit that, then run it.",
             f"#! bytes {array}", f"{size} {size}", "255"]
    for row in picture:
        values = [p[c] for p in row for c in channels]
        for i in range(0, len(values), 24):
            lines.append(" ".join(str(v) for v in values[i:i + 24]))
    return "\n".join(lines) + "\n"


def write(path, data):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)


def main():
    write("dist/icons/vantor-orbwick.svg", svg())
    for size in (48, 128, 256):
        write(f"dist/icons/vantor-orbwick-{size}.png", png(rasterise(size)))
    window = rasterise(64)
    write("data/window_icon.ppm",
          plain_map(window, "P3", (0, 1, 2), "WindowIconColours",
                    "The window's icon, 64 x 64: red, green and blue of each pixel."))
    write("data/window_icon_alpha.pgm",
          plain_map(window, "P2", (3,), "WindowIconOpacity",
                    "The window's icon, 64 x 64: the opacity of each pixel."))


if __name__ == "__main__":
    main()
