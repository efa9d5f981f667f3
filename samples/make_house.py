#!/usr/bin/env python3
"""Writes samples/house.dxf: a small R12 drawing that shows what an export carries.

Layers with their own colours, walls as lines with thickness, a floor of 3D faces, a table as a
polyface mesh, a door block inserted twice (one insert on layer 0 content, BYBLOCK colour), a
hyperlink on the front door, and a named view of the entrance.
"""
import sys


def tag(out, code, value):
    out.append(f"{code:3d}\n{value}\n")


def point(out, base, x, y, z):
    tag(out, base, f"{x:.6f}")
    tag(out, base + 10, f"{y:.6f}")
    tag(out, base + 20, f"{z:.6f}")


def header(out):
    tag(out, 0, "SECTION")
    tag(out, 2, "HEADER")
    tag(out, 9, "$ACADVER")
    tag(out, 1, "AC1009")
    tag(out, 9, "$DWGCODEPAGE")
    tag(out, 3, "ANSI_1252")
    tag(out, 9, "$EXTMIN")
    point(out, 10, 0, 0, 0)
    tag(out, 9, "$EXTMAX")
    point(out, 10, 10, 8, 3)
    tag(out, 0, "ENDSEC")


def tables(out):
    tag(out, 0, "SECTION")
    tag(out, 2, "TABLES")
    layers = [("0", 7), ("Floor", 8), ("Walls", 1), ("Doors", 30), ("Furniture", 5)]
    tag(out, 0, "TABLE")
    tag(out, 2, "LAYER")
    tag(out, 70, len(layers))
    for name, color in layers:
        tag(out, 0, "LAYER")
        tag(out, 2, name)
        tag(out, 70, 0)
        tag(out, 62, color)
        tag(out, 6, "CONTINUOUS")
    tag(out, 0, "ENDTAB")
    tag(out, 0, "TABLE")
    tag(out, 2, "VPORT")
    tag(out, 70, 1)
    tag(out, 0, "VPORT")
    tag(out, 2, "*ACTIVE")
    tag(out, 70, 0)
    point2 = lambda base, x, y: (tag(out, base, f"{x:.6f}"), tag(out, base + 10, f"{y:.6f}"))
    point2(10, 0, 0)            # lower-left corner of the viewport
    point2(11, 1, 1)            # upper-right corner
    point2(12, 0, 0)            # view centre
    point(out, 16, 9, -11, 7)   # view direction from the target (eye = target + direction)
    point(out, 17, 5, 4, 1)     # view target
    tag(out, 40, 14.0)          # view height
    tag(out, 41, 1.5)           # aspect ratio
    tag(out, 42, 50.0)          # lens length
    tag(out, 0, "ENDTAB")
    tag(out, 0, "TABLE")
    tag(out, 2, "VIEW")
    tag(out, 70, 1)
    tag(out, 0, "VIEW")
    tag(out, 2, "Entrance")
    tag(out, 70, 0)
    tag(out, 40, 6.0)           # height
    point(out, 10, 0, 0, 0)     # centre (2D)
    tag(out, 41, 8.0)           # width
    point(out, 11, -4, -9, 2.5)  # view direction from the target
    point(out, 12, 5, 4, 1)     # target
    tag(out, 42, 50.0)          # lens length
    tag(out, 0, "ENDTAB")
    tag(out, 0, "TABLE")
    tag(out, 2, "APPID")
    tag(out, 70, 2)
    for app in ("ACAD", "PE_URL"):
        tag(out, 0, "APPID")
        tag(out, 2, app)
        tag(out, 70, 0)
    tag(out, 0, "ENDTAB")
    tag(out, 0, "ENDSEC")


def face(out, layer, corners, color=None):
    tag(out, 0, "3DFACE")
    tag(out, 8, layer)
    if color is not None:
        tag(out, 62, color)
    for i, (x, y, z) in enumerate(corners):
        point(out, 10 + i, x, y, z)


def wall(out, start, end, height):
    tag(out, 0, "LINE")
    tag(out, 8, "Walls")
    tag(out, 39, f"{height:.6f}")
    point(out, 10, *start)
    point(out, 11, *end)


def blocks(out):
    tag(out, 0, "SECTION")
    tag(out, 2, "BLOCKS")
    tag(out, 0, "BLOCK")
    tag(out, 8, "0")
    tag(out, 2, "Door")
    tag(out, 70, 0)
    point(out, 10, 0, 0, 0)
    # The leaf takes the colour of each insert (BYBLOCK); the handle is red.
    face(out, "0", [(0, 0, 0), (0.9, 0, 0), (0.9, 0, 2.1), (0, 0, 2.1)], color=0)
    face(out, "0", [(0.75, -0.05, 1.0), (0.85, -0.05, 1.0), (0.85, -0.05, 1.1), (0.75, -0.05, 1.1)],
         color=1)
    tag(out, 0, "ENDBLK")
    tag(out, 8, "0")
    tag(out, 0, "ENDSEC")


def table_mesh(out):
    # A table top as a polyface mesh: eight vertices of a box, six quadrilateral faces.
    x0, y0, x1, y1, z0, z1 = 6.5, 4.5, 8.5, 5.5, 0.72, 0.76
    vertices = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
                (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    faces = [(1, 2, 3, 4), (5, 6, 7, 8), (1, 2, 6, 5), (2, 3, 7, 6), (3, 4, 8, 7), (4, 1, 5, 8)]
    tag(out, 0, "POLYLINE")
    tag(out, 8, "Furniture")
    tag(out, 66, 1)
    point(out, 10, 0, 0, 0)
    tag(out, 70, 64)
    tag(out, 71, len(vertices))
    tag(out, 72, len(faces))
    for v in vertices:
        tag(out, 0, "VERTEX")
        tag(out, 8, "Furniture")
        point(out, 10, *v)
        tag(out, 70, 192)
    for f in faces:
        tag(out, 0, "VERTEX")
        tag(out, 8, "Furniture")
        point(out, 10, 0, 0, 0)
        tag(out, 70, 128)
        for i, index in enumerate(f):
            tag(out, 71 + i, index)
    tag(out, 0, "SEQEND")
    tag(out, 8, "Furniture")


def door(out, x, y, rotation, color, url=None, description=None):
    tag(out, 0, "INSERT")
    tag(out, 8, "Doors")
    tag(out, 62, color)
    tag(out, 2, "Door")
    point(out, 10, x, y, 0)
    tag(out, 50, f"{rotation:.6f}")
    if url:
        tag(out, 1001, "PE_URL")
        tag(out, 1000, url)
        tag(out, 1002, "{")
        tag(out, 1000, description)
        tag(out, 1002, "}")


def entities(out):
    tag(out, 0, "SECTION")
    tag(out, 2, "ENTITIES")
    face(out, "Floor", [(0, 0, 0), (10, 0, 0), (10, 8, 0), (0, 8, 0)])
    outline = [(0, 0, 0), (4, 0, 0)], [(4.9, 0, 0), (10, 0, 0)], [(10, 0, 0), (10, 8, 0)], \
              [(10, 8, 0), (0, 8, 0)], [(0, 8, 0), (0, 4.9, 0)], [(0, 4, 0), (0, 0, 0)]
    for start, end in outline:
        wall(out, start, end, 2.6)
    door(out, 4, 0, 0, 3, "https://example.org/house/front-door", 'Front door, "oak"')
    door(out, 0, 4, 90, 6)
    table_mesh(out)
    tag(out, 0, "ENDSEC")


def main():
    out = []
    header(out)
    tables(out)
    blocks(out)
    entities(out)
    tag(out, 0, "EOF")
    target = sys.argv[1] if len(sys.argv) > 1 else "house.dxf"
    with open(target, "w", newline="\r\n") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
