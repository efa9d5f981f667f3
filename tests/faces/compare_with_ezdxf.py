#!/usr/bin/python3
"""Compares the faces lumora exports with an independent tessellation by ezdxf.

Small drawings, each showing one face fault that was mended, are made with ezdxf, exported with
`lumora export`, and the exported faces are measured as a viewer draws them (each face fanned
from its first corner): total area and bounding box. ezdxf measures the same drawing from its own
reading, with every block reference taken apart under its exact matrix. Both must agree.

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


def vrml_faces(path):
    """Every face of an exported file: the corners its coordIndex lists, per shape."""
    text = open(path, encoding="utf-8").read()
    faces = []
    for points, indices in re.findall(r"point \[(.*?)\].*?coordIndex \[(.*?)\]", text, re.S):
        coords = [tuple(float(v) for v in line.split()) for line in points.strip().splitlines()]
        face = []
        for number in indices.split():
            if int(number) < 0:
                faces.append(face)
                face = []
            else:
                face.append(coords[int(number)])
    return faces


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
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
