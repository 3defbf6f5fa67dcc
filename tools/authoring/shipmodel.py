#!/usr/bin/env python3
"""Writes run/dravok.dat, the wireframe ship of the title screen: a Dravok, a stocky medium
cargo hauler with a chamfered hull, a raised cockpit canopy, two engine nacelles on pylons, a pair
of cargo pods, a tail fin and two ventral fins.

Every part is a closed lofted solid: a row of convex rings joined by quads, each split into two
triangles, and closed at both ends. Each face's normal is the unit normal of its triangle, turned
to point away from a point inside the part, and the corners are wound to match. Units are those of
the file: the renderer scales them by 100 and the title screen puts the eye at 150 times the
largest coordinate, so the ship spans about -31..34.

Face lines hold a, b, c (the corners again), the normal, d0 (the part number) and d1, d2, d3 (the
0-based corners). Usage: shipmodel.py [OUTPUT], default run/dravok.dat beside this repository.
"""

import math
import os
import sys

vertices = []
faces = []  # (corners, normal, part)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def centre(points):
    n = len(points)
    return tuple(sum(p[k] for p in points) / n for k in range(3))


def add_vertex(p):
    vertices.append(tuple(round(c, 2) for c in p))
    return len(vertices) - 1


def add_triangle(i, j, k, inside, part):
    """A triangle wound and faced away from the point inside."""
    a, b, c = vertices[i], vertices[j], vertices[k]
    n = cross(sub(b, a), sub(c, a))
    length = math.sqrt(dot(n, n))
    assert length > 1e-9, "degenerate face"
    n = tuple(x / length for x in n)
    if dot(n, sub(centre((a, b, c)), inside)) < 0:
        j, k = k, j
        n = tuple(-x for x in n)
    faces.append(((i, j, k), n, part))


def loft(rings, part, caps=("centre", "centre")):
    """Joins rings of equal size, each a convex polygon, into a solid. Each end is closed by a
    cap: "centre", a fan from an extra vertex in the middle of the ring; "corner", a fan from the
    ring's first corner; or a point, a cone from the ring to that point."""
    inside = centre([p for ring in rings for p in ring])
    index = [[add_vertex(p) for p in ring] for ring in rings]
    n = len(rings[0])
    for r in range(len(rings) - 1):
        # Faces are faced away from the middle of the two rings, which keeps the orientation
        # right even where the solid narrows sharply.
        axis = centre(rings[r] + rings[r + 1])
        for k in range(n):
            a, b = index[r][k], index[r][(k + 1) % n]
            c, d = index[r + 1][k], index[r + 1][(k + 1) % n]
            add_triangle(a, b, d, axis, part)
            add_triangle(a, d, c, axis, part)
    for end, cap in ((0, caps[0]), (-1, caps[1])):
        corners = index[end]
        if cap == "corner":
            for k in range(1, n - 1):
                add_triangle(corners[0], corners[k], corners[k + 1], inside, part)
            continue
        middle = add_vertex(centre(rings[end]) if cap == "centre" else cap)
        reference = inside if cap == "centre" else centre(rings[end])
        for k in range(n):
            add_triangle(middle, corners[k], corners[(k + 1) % n], reference, part)


def octagon(x, y, z, half_width, half_height, chamfer):
    """A chamfered rectangle across the z axis, centred on (x, y, z)."""
    w, h, c = half_width, half_height, chamfer
    outline = [(w, h - c), (w - c, h), (c - w, h), (-w, h - c),
               (-w, c - h), (c - w, -h), (w - c, -h), (w, c - h)]
    return [(x + px, y + py, z) for px, py in outline]


def circle(x, y, z, radius, sides=8):
    return [(x + radius * math.cos(2 * math.pi * (k + 0.5) / sides),
             y + radius * math.sin(2 * math.pi * (k + 0.5) / sides), z) for k in range(sides)]


def hull():
    # Rear bulkhead to nose: the widest section sits amidships over the cargo hold.
    stations = [(-28, 9, 6, 3), (-22, 11, 7, 3), (-8, 12, 7.5, 3.5), (8, 12, 7.5, 3.5),
                (18, 10.5, 6.5, 3), (27, 6.5, 4.5, 2.5), (32, 3, 2.5, 1)]
    rings = [octagon(0, 0, z, w, h, c) for z, w, h, c in stations]
    # The nose is a short blunt cone over the last ring.
    loft(rings, 1, caps=("centre", (0, -0.5, 34)))


def canopy():
    # A raised cockpit over the forward hull; its base sinks into the hull top.
    def section(z, w, top):
        base = 5.5
        return [(w, base, z), (w, top - 1.5, z), (w - 1.5, top, z), (1.5 - w, top, z),
                (-w, top - 1.5, z), (-w, base, z)]

    loft([section(9, 2.5, 8), section(13, 5, 10), section(20, 5, 10.5), section(25, 2.5, 8)], 2)


def nacelle(side, part):
    x, y = 15 * side, -1
    rings = [circle(x, y, -2, 3), circle(x, y, -5, 4.5), circle(x, y, -24, 4.5),
             circle(x, y, -28, 5), circle(x, y, -31, 4.2)]
    loft(rings, part)


def pylon(side, part):
    # A flat strut from the hull side to the nacelle, swept back.
    def section(x):
        sweep = (abs(x) - 8) * 0.5
        return [(x, 1, -22 - sweep), (x, 1, -9 - sweep), (x, -1.5, -9 - sweep),
                (x, -1.5, -22 - sweep)]

    loft([section(8 * side), section(13 * side)], part, caps=("corner", "corner"))


def cargo_pod(side, part):
    x, y = 13.5 * side, -1.5
    rings = [octagon(x, y, 0, 1.5, 2, 0.6), octagon(x, y, 1.5, 3, 3.5, 1.2),
             octagon(x, y, 14.5, 3, 3.5, 1.2), octagon(x, y, 16, 1.5, 2, 0.6)]
    loft(rings, part, caps=("corner", "corner"))


def tail_fin():
    # A swept dorsal fin: its root sinks into the hull top, its tip leans back.
    root = [(0.7, 5, -26), (0.7, 5, -12), (-0.7, 5, -12), (-0.7, 5, -26)]
    tip = [(0.3, 16, -30), (0.3, 16, -23), (-0.3, 16, -23), (-0.3, 16, -30)]
    loft([root, tip], 7, caps=("corner", "corner"))


def ventral_fin(side, part):
    # Fins angled down and out under the engines' pylons.
    def section(x, y, t, front, back):
        # t is the fin's half thickness, across the fin's plane (tilted 45 degrees).
        dx, dy = t * 0.7071, t * 0.7071 * side
        return [(x + dx, y - dy, back), (x + dx, y - dy, front), (x - dx, y + dy, front),
                (x - dx, y + dy, back)]

    loft([section(5 * side, -5, 0.6, -12, -26), section(10 * side, -11, 0.3, -22, -29)], part,
         caps=("corner", "corner"))


def build():
    hull()
    canopy()
    nacelle(1, 3)
    nacelle(-1, 4)
    pylon(1, 5)
    pylon(-1, 6)
    tail_fin()
    ventral_fin(1, 8)
    ventral_fin(-1, 9)
    cargo_pod(1, 10)
    cargo_pod(-1, 11)


def check():
    """Every part is closed and consistently wound, its normals agree with the winding, and it
    encloses a positive volume, so every normal points outward."""
    parts = {}
    for (i, j, k), n, part in faces:
        a, b, c = vertices[i], vertices[j], vertices[k]
        assert dot(n, cross(sub(b, a), sub(c, a))) > 0, "normal against the winding"
        edges, volume = parts.setdefault(part, ({}, [0.0]))
        for e in ((i, j), (j, k), (k, i)):
            edges[e] = edges.get(e, 0) + 1
        volume[0] += dot(a, cross(b, c)) / 6
    for part, (edges, volume) in parts.items():
        for (i, j), count in edges.items():
            assert count == 1 and edges.get((j, i)) == 1, f"part {part} is open at {i}-{j}"
        assert volume[0] > 0, f"part {part} is inside out"


def number(v, places):
    text = f"{v:.{places}f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def write(path):
    lines = ["Dravok medium cargo hauler, written by tools/authoring/shipmodel.py",
             f"NVERTS {len(vertices)}", f"NFACES {len(faces)}", "VERTEX"]
    for v in vertices:
        lines.append(", ".join(number(c, 2) for c in v))
    lines.append("FACES")
    for (i, j, k), n, part in faces:
        fields = [str(i), str(j), str(k)] + [number(c, 4) for c in n] + [str(part), str(i),
                                                                             str(j), str(k)]
        lines.append(", ".join(fields))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "run", "dravok.dat")
    build()
    check()
    write(path)
    print(f"{os.path.normpath(path)}: {len(vertices)} vertices, {len(faces)} faces")


if __name__ == "__main__":
    main()
