#!/usr/bin/env python3
"""Writes large generated drawings for the end-to-end export timings.

  terrain FACES OUT   release 2018 (handles, owners, subclass markers): a terrain grid of
                      FACES triangles as 3DFACEs whose corners are shared with their neighbours,
                      on 20 layers in 8 colours
  quads FACES OUT     release 12 (no handles, numbers with three fixed decimals): FACES 3DFACE
                      quadrilaterals on 20 layers
  polyface FACES OUT  release 12: one polyface mesh (POLYLINE with VERTEX records) of FACES
                      triangles of a terrain grid, corners shared through the vertex list
  lines LINES OUT     the terrain drawing with one LINE in place of each 3DFACE triangle (the
                      grid's edges, on the same layers and in the same colours): a 2D drawing
                      of the same size in entities, for exports with exportLines
  blocks FACES OUT    release 12: a block of ten 3DFACE triangles in two colours, inserted
                      FACES / 10 times on 20 layers, each insert scaled and turned
  columns COUNT OUT   release 12: COUNT entities of a plan's columns and walls, five in seven
                      an extruded CIRCLE, the others an extruded ARC of three quarters, on 20
                      layers in 9 colours: few entities, each tessellated into many faces

The output is deterministic: the same arguments give the same bytes.
"""
import math
import sys

LAYERS = 20
COLOURS = 8


def number(value):
    """Shortest text for a value of at most three decimals, as a CAD program writes it."""
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


class Out:
    def __init__(self, path):
        self.file = open(path, "w", encoding="ascii", newline="\n")
        self.parts = []

    def tag(self, code, value):
        self.parts.append(f"{code:3d}\n{value}\n")
        if len(self.parts) >= 65536:
            self.flush()

    def flush(self):
        self.file.write("".join(self.parts))
        self.parts.clear()

    def close(self):
        self.flush()
        self.file.close()


def grid_side(faces):
    """Columns and rows of cells, two triangles each, giving about `faces` triangles."""
    cells = max(1, faces // 2)
    columns = max(1, int(math.sqrt(cells * 2)))
    rows = max(1, cells // columns)
    return columns, rows


def height(column, row):
    return 100.0 + 7.5 * math.sin(column * 0.05) * math.cos(row * 0.037) + (column * row % 13) * 0.25


def terrain(out, faces, as_lines=False):
    columns, rows = grid_side(faces)
    heights = [[height(c, r) for c in range(columns + 1)] for r in range(rows + 1)]
    xs = [number(c * 2.5) for c in range(columns + 1)]
    ys = [number(r * 2.5) for r in range(rows + 1)]
    zs = [[number(z) for z in line] for line in heights]
    tag = out.tag
    tag(0, "SECTION"); tag(2, "HEADER")
    tag(9, "$ACADVER"); tag(1, "AC1032")
    tag(9, "$DWGCODEPAGE"); tag(3, "ANSI_1252")
    tag(9, "$HANDSEED"); tag(5, "FFFFFFF")
    tag(0, "ENDSEC")
    tag(0, "SECTION"); tag(2, "TABLES")
    tag(0, "TABLE"); tag(2, "LAYER"); tag(5, "2"); tag(330, "0"); tag(100, "AcDbSymbolTable")
    tag(70, LAYERS)
    for i in range(LAYERS):
        tag(0, "LAYER"); tag(5, f"{0x30 + i:X}"); tag(330, "2")
        tag(100, "AcDbSymbolTableRecord"); tag(100, "AcDbLayerTableRecord")
        tag(2, f"TERRAIN_{i:02d}"); tag(70, 0); tag(62, 1 + i % COLOURS); tag(6, "Continuous")
    tag(0, "ENDTAB")
    tag(0, "TABLE"); tag(2, "BLOCK_RECORD"); tag(5, "1"); tag(330, "0")
    tag(100, "AcDbSymbolTable"); tag(70, 1)
    tag(0, "BLOCK_RECORD"); tag(5, "1F"); tag(330, "1")
    tag(100, "AcDbSymbolTableRecord"); tag(100, "AcDbBlockTableRecord"); tag(2, "*Model_Space")
    tag(0, "ENDTAB")
    tag(0, "ENDSEC")
    tag(0, "SECTION"); tag(2, "BLOCKS")
    tag(0, "BLOCK"); tag(5, "20"); tag(330, "1F"); tag(100, "AcDbEntity"); tag(8, "0")
    tag(100, "AcDbBlockBegin"); tag(2, "*Model_Space"); tag(70, 0)
    tag(10, 0); tag(20, 0); tag(30, 0); tag(3, "*Model_Space"); tag(1, "")
    tag(0, "ENDBLK"); tag(5, "21"); tag(330, "1F"); tag(100, "AcDbEntity"); tag(8, "0")
    tag(100, "AcDbBlockEnd")
    tag(0, "ENDSEC")
    tag(0, "SECTION"); tag(2, "ENTITIES")
    handle = 0x100
    written = 0
    layer_names = [f"TERRAIN_{i:02d}" for i in range(LAYERS)]
    for r in range(rows):
        layer_row = r * LAYERS // rows
        for c in range(columns):
            a = (xs[c], ys[r], zs[r][c])
            b = (xs[c + 1], ys[r], zs[r][c + 1])
            d = (xs[c + 1], ys[r + 1], zs[r + 1][c + 1])
            e = (xs[c], ys[r + 1], zs[r + 1][c])
            for corners in ((a, b, d), (a, d, e)):
                if written == faces:
                    break
                tag(0, "LINE" if as_lines else "3DFACE"); tag(5, f"{handle:X}"); tag(330, "1F")
                tag(100, "AcDbEntity"); tag(8, layer_names[layer_row])
                tag(62, 1 + (c * COLOURS // columns))
                if as_lines:
                    # a-b for the first triangle of a cell, d-e for the second.
                    tag(100, "AcDbLine")
                    for k, p in enumerate((corners[0], corners[1]) if corners[1] is b
                                          else (corners[1], corners[2])):
                        tag(10 + k, p[0]); tag(20 + k, p[1]); tag(30 + k, p[2])
                else:
                    tag(100, "AcDbFace")
                    for k, p in enumerate(corners + (corners[2],)):
                        tag(10 + k, p[0]); tag(20 + k, p[1]); tag(30 + k, p[2])
                handle += 1
                written += 1
    tag(0, "ENDSEC")
    tag(0, "EOF")


def quads(out, faces):
    columns = max(1, int(math.sqrt(faces)))
    tag = out.tag
    tag(0, "SECTION"); tag(2, "HEADER")
    tag(9, "$ACADVER"); tag(1, "AC1009")
    tag(0, "ENDSEC")
    tag(0, "SECTION"); tag(2, "TABLES")
    tag(0, "TABLE"); tag(2, "LAYER"); tag(70, LAYERS)
    for i in range(LAYERS):
        tag(0, "LAYER"); tag(2, f"PLAN{i:02d}"); tag(70, 0); tag(62, 1 + i % COLOURS)
        tag(6, "CONTINUOUS")
    tag(0, "ENDTAB")
    tag(0, "ENDSEC")
    tag(0, "SECTION"); tag(2, "ENTITIES")
    for i in range(faces):
        c, r = i % columns, i // columns
        x0, y0 = c * 1.25, r * 0.75
        z = (i % 17) * 0.125
        tag(0, "3DFACE"); tag(8, f"PLAN{i % LAYERS:02d}")
        for k, (x, y) in enumerate(((x0, y0), (x0 + 1, y0), (x0 + 1, y0 + 0.5), (x0, y0 + 0.5))):
            tag(10 + k, f"{x:.3f}"); tag(20 + k, f"{y:.3f}"); tag(30 + k, f"{z:.3f}")
    tag(0, "ENDSEC")
    tag(0, "EOF")


def r12_header(tag):
    tag(0, "SECTION"); tag(2, "HEADER")
    tag(9, "$ACADVER"); tag(1, "AC1009")
    tag(0, "ENDSEC")
    tag(0, "SECTION"); tag(2, "TABLES")
    tag(0, "TABLE"); tag(2, "LAYER"); tag(70, LAYERS)
    for i in range(LAYERS):
        tag(0, "LAYER"); tag(2, f"PLAN{i:02d}"); tag(70, 0); tag(62, 1 + i % COLOURS)
        tag(6, "CONTINUOUS")
    tag(0, "ENDTAB")
    tag(0, "ENDSEC")


def polyface(out, faces):
    columns, rows = grid_side(faces)
    tag = out.tag
    r12_header(tag)
    tag(0, "SECTION"); tag(2, "ENTITIES")
    tag(0, "POLYLINE"); tag(8, "PLAN00"); tag(66, 1)
    tag(10, 0); tag(20, 0); tag(30, 0); tag(70, 64)
    tag(71, (columns + 1) * (rows + 1)); tag(72, min(faces, columns * rows * 2))
    for r in range(rows + 1):
        y = number(r * 2.5)
        for c in range(columns + 1):
            tag(0, "VERTEX"); tag(8, "PLAN00")
            tag(10, number(c * 2.5)); tag(20, y); tag(30, number(height(c, r)))
            tag(70, 192)
    written = 0
    for r in range(rows):
        for c in range(columns):
            a = r * (columns + 1) + c + 1
            b, d, e = a + 1, a + columns + 2, a + columns + 1
            for corners in ((a, b, d), (a, d, e)):
                if written == faces:
                    break
                tag(0, "VERTEX"); tag(8, "PLAN00")
                tag(10, 0); tag(20, 0); tag(30, 0); tag(70, 128)
                tag(71, corners[0]); tag(72, corners[1]); tag(73, corners[2])
                written += 1
    tag(0, "SEQEND"); tag(8, "PLAN00")
    tag(0, "ENDSEC")
    tag(0, "EOF")


BLOCK_FACES = 10


def blocks(out, faces):
    inserts = max(1, faces // BLOCK_FACES)
    columns = max(1, int(math.sqrt(inserts)))
    tag = out.tag
    r12_header(tag)
    tag(0, "SECTION"); tag(2, "BLOCKS")
    tag(0, "BLOCK"); tag(8, "0"); tag(2, "TILE"); tag(70, 0)
    tag(10, 0); tag(20, 0); tag(30, 0); tag(3, "TILE")
    for k in range(BLOCK_FACES):
        angle = 2 * math.pi * k / BLOCK_FACES
        x, y = number(math.cos(angle)), number(math.sin(angle))
        x1 = number(math.cos(angle + 2 * math.pi / BLOCK_FACES))
        y1 = number(math.sin(angle + 2 * math.pi / BLOCK_FACES))
        tag(0, "3DFACE"); tag(8, "0"); tag(62, 1 + k % 2)
        for i, p in enumerate(((0, 0, 1), (x, y, 0), (x1, y1, 0), (x1, y1, 0))):
            tag(10 + i, p[0]); tag(20 + i, p[1]); tag(30 + i, p[2])
    tag(0, "ENDBLK"); tag(8, "0")
    tag(0, "ENDSEC")
    tag(0, "SECTION"); tag(2, "ENTITIES")
    for i in range(inserts):
        c, r = i % columns, i // columns
        tag(0, "INSERT"); tag(8, f"PLAN{i % LAYERS:02d}"); tag(2, "TILE")
        tag(10, number(c * 3.0)); tag(20, number(r * 3.0)); tag(30, number((i % 7) * 0.5))
        scale = number(1 + (i % 5) * 0.25)
        tag(41, scale); tag(42, scale); tag(43, scale); tag(50, (i * 7) % 360)
    tag(0, "ENDSEC")
    tag(0, "EOF")


def columns(out, count):
    side = max(1, int(math.sqrt(count)))
    tag = out.tag
    r12_header(tag)
    tag(0, "SECTION"); tag(2, "ENTITIES")
    for i in range(count):
        x, y = number((i % side) * 3.0), number((i // side) * 3.0)
        layer = f"PLAN{i % LAYERS:02d}"
        if i % 7 < 5:
            tag(0, "CIRCLE"); tag(8, layer); tag(62, 1 + i % 9); tag(39, 2.5)
            tag(10, x); tag(20, y); tag(30, 0); tag(40, 1)
        else:
            tag(0, "ARC"); tag(8, layer); tag(39, 1.5)
            tag(10, x); tag(20, y); tag(30, 0); tag(40, 1.2); tag(50, 0); tag(51, 270)
    tag(0, "ENDSEC")
    tag(0, "EOF")


KINDS = {"terrain": terrain, "lines": lambda out, count: terrain(out, count, as_lines=True),
         "quads": quads, "polyface": polyface, "blocks": blocks, "columns": columns}


def main(argv):
    if len(argv) != 4 or argv[1] not in KINDS:
        sys.stderr.write(__doc__)
        return 2
    out = Out(argv[3])
    KINDS[argv[1]](out, int(argv[2]))
    out.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
