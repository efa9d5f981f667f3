#!/usr/bin/python3
"""Compares the faces lumora exports with an independent tessellation by ezdxf.

Small drawings, each showing one face fault that was mended, are made with ezdxf, exported with
`lumora export`, and the exported faces are measured as a viewer draws them (each face fanned
from its first corner): total area and bounding box. ezdxf measures the same drawing from its own
reading, with every block reference taken apart under its exact matrix. Both must agree.

Filled 2D areas (the setting exportFills) are compared per entity: the faces of wide polylines
with ezdxf's own traces (ezdxf.render.trace.TraceBuilder: one quadrilateral per straight
segment, mitred joins), solid hatches with ezdxf's boundary paths (ezdxf.path.from_hatch)
triangulated by its earcut (ezdxf.math.triangulation). Straight outlines must give the same
number of faces and the same area; curved ones (whose chords each side chooses) the same area
within 1%.

Usage: compare_with_ezdxf.py LUMORA WORK_FOLDER   (exit 0: all agree, 1: a difference, 77: no ezdxf)
"""
import math
import os
import re
import subprocess
import sys

try:
    import ezdxf
    from ezdxf.disassemble import recursive_decompose
    from ezdxf.render import MeshBuilder
except ImportError:
    print("SKIPPED: python3-ezdxf is not installed")
    sys.exit(77)

TOLERANCE = 1e-6


def fan_area(corners):
    """The area of a face drawn as a fan of triangles from its first corner."""
    total = 0.0
    a = corners[0]
    for b, c in zip(corners[1:], corners[2:]):
        u = [b[i] - a[i] for i in range(3)]
        v = [c[i] - a[i] for i in range(3)]
        cross = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        total += 0.5 * math.sqrt(sum(x * x for x in cross))
    return total


def distinct(corners):
    out = []
    for corner in corners:
        if not any(all(abs(corner[i] - seen[i]) <= 1e-10 for i in range(3)) for seen in out):
            out.append(corner)
    return out


def measure(faces):
    """Total fan area and bounding box of faces."""
    area = sum(fan_area(f) for f in faces)
    points = [p for f in faces for p in f]
    if not points:
        return area, None
    box = tuple(tuple(fn(p[i] for p in points) for i in range(3)) for fn in (min, max))
    return area, box


def ezdxf_faces(path):
    """Every face of model space as ezdxf reads it, block references taken apart."""
    doc = ezdxf.readfile(path)
    faces = []
    for entity in recursive_decompose(doc.modelspace()):
        kind = entity.dxftype()
        if kind == "3DFACE":
            corners = [tuple(entity.dxf.get("vtx%d" % i)) for i in range(4)]
            if corners[3] == corners[2]:
                corners = corners[:3]
            faces.append(corners)
        elif kind == "POLYLINE" and (entity.is_poly_face_mesh or entity.is_polygon_mesh):
            mesh = MeshBuilder.from_polyface(entity)
            faces += [[tuple(mesh.vertices[i]) for i in face] for face in mesh.faces]
        elif kind == "MESH":
            mesh = MeshBuilder.from_mesh(entity)
            faces += [[tuple(mesh.vertices[i]) for i in face] for face in mesh.faces]
    return faces


def listed_faces(geometries):
    """The faces of (point list, coordIndex list) texts: per face the corners it lists."""
    faces = []
    for points, indices in geometries:
        coords = [tuple(float(v) for v in line.split()) for line in points.strip().splitlines()]
        face = []
        for number in indices.split():
            if int(number) < 0:
                faces.append(face)
                face = []
            else:
                face.append(coords[int(number)])
    return faces


def vrml_faces(path):
    """Every face of an exported file: the corners its coordIndex lists, per shape."""
    text = open(path, encoding="utf-8").read()
    return listed_faces(re.findall(r"point \[(.*?)\].*?coordIndex \[(.*?)\]", text, re.S))


def non_planar_block(doc, name):
    """A block holding one face of each kind that can be non-planar."""
    block = doc.blocks.new(name)
    block.add_3dface([(0, 0, 0), (2, 0, 0), (2.3, 1.1, 0.9), (0, 1, 0)])
    polyface = block.add_polyface()
    polyface.append_face([(4, 0, 0), (6, 0, 0.5), (6, 1, 0), (4, 1.2, 0.7)])
    mesh = block.add_polymesh(size=(2, 3))
    for (m, n), z in zip([(0, 0), (0, 1), (0, 2), (1, 0), (1, 1), (1, 2)], [0, 0.8, 0, 0.3, 0, 1]):
        mesh.set_mesh_vertex((m, n), (8 + n, m, z))
    cage = block.add_mesh()
    with cage.edit_data() as data:
        data.vertices = [(12, 0, 0), (14, 0, 0.6), (14.5, 1, 0), (13, 2, 0.9), (11.5, 1, 0.2)]
        data.faces = [[0, 1, 2, 3, 4]]
    return block


def fixture_mirrored(path):
    doc = ezdxf.new("R2018")
    non_planar_block(doc, "Q")
    msp = doc.modelspace()
    msp.add_blockref("Q", (0, 0, 0))
    msp.add_blockref("Q", (0, 10, 0), dxfattribs={"xscale": -1})
    msp.add_blockref("Q", (0, -10, 0), dxfattribs={"yscale": -2, "rotation": 30})
    doc.saveas(path)


def fixture_polyface_zero(path):
    doc = ezdxf.new("R2000")
    polyface = doc.modelspace().add_polyface()
    polyface.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0.5), (0, 1, 0)])
    face = [v for v in polyface.vertices if v.is_face_record][0]
    face.dxf.vtx2 = 0  # 1, 2, 0, 4: the zero is an unused corner
    doc.saveas(path)


def fixture_two_places(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    # A B A B: no area, far away, so that keeping it would widen the box.
    msp.add_3dface([(100, 100, 100), (101, 100, 100), (100, 100, 100), (101, 100, 100)])
    doc.saveas(path)


FIXTURES = {
    "mirrored": fixture_mirrored,
    "polyface_zero": fixture_polyface_zero,
    "two_places": fixture_two_places,
}


def flat_fixture(path):
    """Wide polylines and solid hatches, one entity of each case; the handles name them."""
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    cases = []

    def case(entity, curved):
        cases.append((entity.dxf.handle, entity, curved))

    case(msp.add_lwpolyline([(0, 0), (6, 0), (6, 4), (0, 4)], close=True,
                            dxfattribs={"const_width": 0.4}), False)
    case(msp.add_lwpolyline([(10, 0, 0.5, 0.1), (14, 1, 0.1, 0.8), (15, 5, 0.8, 0.8), (11, 6, 0, 0)],
                            format="xyse"), False)
    case(msp.add_lwpolyline([(20, 0, 0.3, 0.3, 0.6), (24, 0, 0.3, 0.3, 0), (24, 3, 0.3, 0.3, 0)],
                            format="xyseb"), True)
    window = msp.add_polyline2d([(30, 0), (33, 0), (33, 2)])
    for vertex in window.vertices:
        vertex.dxf.start_width = 0.25
        vertex.dxf.end_width = 0.25
    case(window, False)
    rooms = msp.add_hatch()
    rooms.paths.add_polyline_path([(0, 10), (9, 10), (9, 16), (0, 16)], is_closed=True, flags=1)
    rooms.paths.add_polyline_path([(1, 11), (3, 11), (3, 13), (1, 13)], is_closed=True, flags=16)
    rooms.paths.add_polyline_path([(5, 12), (8, 11), (7, 15)], is_closed=True, flags=16)
    case(rooms, False)
    niche = msp.add_hatch()
    edges = niche.paths.add_edge_path(flags=1)
    edges.add_line((20, 10), (24, 10))
    edges.add_line((24, 10), (24, 12))
    edges.add_arc((22, 12), 2, 0, 180)
    edges.add_line((20, 12), (20, 10))
    case(niche, True)
    doc.saveas(path)
    return cases


def reference_faces(entity):
    """ezdxf's own faces of a wide polyline or a solid hatch, as 2D corner lists."""
    if entity.dxftype() == "HATCH":
        from ezdxf import path as paths
        from ezdxf.math.triangulation import mapbox_earcut_2d
        loops = [list(p.flattening(0.001)) for p in paths.from_hatch(entity)]
        loops = [[(v.x, v.y) for v in loop] for loop in loops]
        loops = [loop[:-1] if loop[0] == loop[-1] else loop for loop in loops]
        loops.sort(key=lambda loop: -abs(shoelace(loop)))
        from ezdxf.math import Vec2
        triangles = mapbox_earcut_2d([Vec2(p) for p in loops[0]],
                                     holes=[[Vec2(p) for p in loop] for loop in loops[1:]])
        return [[(v.x, v.y, 0.0) for v in t] for t in triangles]
    from ezdxf.render.trace import TraceBuilder
    return [[(v.x, v.y, 0.0) for v in face] for face in TraceBuilder.from_polyline(entity).faces()]


def shoelace(loop):
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(loop, loop[1:] + loop[:1])) / 2.0


def vrml_faces_by_entity(path):
    """The faces of each entity node of an exported file, by the handle that ends its name."""
    text = open(path, encoding="utf-8").read()
    nodes = re.split(r"DEF \S+_([0-9A-F]+) Transform \{", text)
    return {handle: vrml_faces_of(body) for handle, body in zip(nodes[1::2], nodes[2::2])}


def vrml_faces_of(text):
    return listed_faces(re.findall(r"IndexedFaceSet \{\s*coord Coordinate \{\s*point \[(.*?)\]"
                                   r".*?coordIndex \[(.*?)\]", text, re.S))


def compare_fills(lumora, work, environment):
    drawing = os.path.join(work, "fills.dxf")
    scene = os.path.join(work, "fills.wrl")
    cases = flat_fixture(drawing)
    subprocess.run([lumora, "export", drawing, "-o", scene, "--quiet"], check=True,
                   env=environment)
    ours = vrml_faces_by_entity(scene)
    failed = False
    for handle, entity, curved in cases:
        mine = ours.get(handle, [])
        theirs = reference_faces(entity)
        my_area, their_area = measure(mine)[0], measure(theirs)[0]
        if curved:
            agree = abs(my_area - their_area) <= 0.01 * their_area
        else:
            agree = len(mine) == len(theirs) and close(my_area, their_area)
        print("%-10s %-4s lumora %3d faces area %.6f | ezdxf %3d faces area %.6f  %s"
              % (entity.dxftype(), handle, len(mine), my_area, len(theirs), their_area,
                 "agree" if agree else "DIFFER"))
        failed = failed or not agree
    return failed


def close(a, b):
    return abs(a - b) <= TOLERANCE * max(1.0, abs(a), abs(b))


def main():
    lumora, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    registry = os.path.join(work, "registry.reg")
    with open(registry, "w") as settings:
        settings.write("Windows Registry Editor Version 5.00\n\n"
                       "[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"
                       "\"DecimalPlaces\"=dword:0000000c\n")
    environment = dict(os.environ, LUMORA_REGISTRY=registry)
    failed = False
    for name, make in FIXTURES.items():
        drawing = os.path.join(work, name + ".dxf")
        scene = os.path.join(work, name + ".wrl")
        make(drawing)
        subprocess.run([lumora, "export", drawing, "-o", scene, "--quiet"], check=True,
                       env=environment)
        ours_area, ours_box = measure(vrml_faces(scene))
        # The reference leaves out what has no area: faces of fewer than three distinct corners.
        their_area, their_box = measure([f for f in ezdxf_faces(drawing) if len(distinct(f)) >= 3])
        agree = close(ours_area, their_area) and (ours_box is None) == (their_box is None)
        if agree and ours_box is not None:
            agree = all(close(a, b) for corner in zip(ours_box, their_box) for a, b in zip(*corner))
        print("%-14s lumora area %.9f box %s | ezdxf area %.9f box %s  %s"
              % (name, ours_area, ours_box, their_area, their_box, "agree" if agree else "DIFFER"))
        failed = failed or not agree
    with open(registry, "a") as settings:
        settings.write("\"ExportFills\"=dword:00000001\n")
    failed = compare_fills(lumora, work, environment) or failed
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
