#!/usr/bin/python3
"""Writes samples/floor-plan.dxf: a two-room floor plan of the kind most drawings are, all 2D.

Walls as wide lightweight polylines (constant width, a wall that narrows, a curved bay), a
window as an old-style 2D polyline with widths, doors as a line and an arc, furniture as lines,
circles, an ellipse, a spline and a chair block (inserted, and arrayed round the table by a
MINSERT), floors as solid hatches (a kitchen floor with an island cut out, a bathroom bounded by
lines and an arc), and room names as text and paragraph text. With the default settings it
exports no faces; with exportLines, exportFills and exportText it exports the plan.

Needs python3-ezdxf. Usage: make_floor_plan.py [OUT.dxf]
"""
import math
import sys

import ezdxf


def walls(msp):
    outer = [(0, 0), (12, 0), (12, 8), (0, 8)]
    msp.add_lwpolyline(outer, close=True, dxfattribs={"layer": "WALLS", "const_width": 0.3})
    # The inner wall between the rooms narrows where it meets the door frame.
    inner = msp.add_lwpolyline([(7, 0), (7, 3.5)], dxfattribs={"layer": "WALLS"})
    inner.set_points([(7, 0, 0.15, 0.15), (7, 3.5, 0.15, 0.05)], format="xyse")
    msp.add_lwpolyline([(7, 4.5, 0.1, 0.1), (7, 8, 0.1, 0.1)], format="xyse",
                       dxfattribs={"layer": "WALLS"})
    # A bay window: a curved wall out of the left wall (a bulge of a half circle).
    msp.add_lwpolyline([(0, 3, 0.15, 0.15, -1.0), (0, 5.5, 0.15, 0.15, 0)], format="xyseb",
                       dxfattribs={"layer": "WALLS", "color": 4})
    # A window in the top wall as a 2D POLYLINE with a width of its own.
    window = msp.add_polyline2d([(2, 8), (5, 8)], dxfattribs={"layer": "WINDOWS"})
    for vertex in window.vertices:
        vertex.dxf.start_width = 0.12
        vertex.dxf.end_width = 0.12


def doors(msp):
    msp.add_line((7, 3.5), (7.9, 4.4), dxfattribs={"layer": "DOORS"})
    msp.add_arc((7, 3.5), 1.0, 45, 90, dxfattribs={"layer": "DOORS"})
    msp.add_line((10, 0), (10, 0.9), dxfattribs={"layer": "DOORS"})
    msp.add_arc((10, 0), 0.9, 90, 180, dxfattribs={"layer": "DOORS"})


def furniture(doc, msp):
    chair = doc.blocks.new("CHAIR")
    chair.add_lwpolyline([(-0.2, -0.2), (0.2, -0.2), (0.2, 0.2), (-0.2, 0.2)], close=True)
    chair.add_arc((0, 0.2), 0.2, 0, 180)
    msp.add_circle((3.5, 4.0), 0.8, dxfattribs={"layer": "FURNITURE"})
    # Four chairs round the table: a MINSERT of 2 x 2 copies, and one chair on its own.
    msp.add_blockref("CHAIR", (2.3, 2.8), dxfattribs={
        "layer": "FURNITURE", "row_count": 2, "column_count": 2,
        "row_spacing": 2.4, "column_spacing": 2.4})
    msp.add_blockref("CHAIR", (5.2, 4.0), dxfattribs={"layer": "FURNITURE", "rotation": 90})
    msp.add_lwpolyline([(8, 5.5), (11.5, 5.5), (11.5, 7.7), (8, 7.7)], close=True,
                       dxfattribs={"layer": "FURNITURE"})
    msp.add_ellipse((9.75, 2.0), major_axis=(1.2, 0, 0), ratio=0.5,
                    dxfattribs={"layer": "FURNITURE", "color": 6})
    msp.add_spline([(0.6, 6.5), (1.2, 7.4), (2.0, 6.8), (2.8, 7.5), (3.5, 6.6)],
                   dxfattribs={"layer": "FURNITURE", "color": 3})


def floors(msp):
    kitchen = msp.add_hatch(color=254, dxfattribs={"layer": "FLOOR"})
    kitchen.paths.add_polyline_path([(0.3, 0.3), (6.8, 0.3), (6.8, 2.2), (0.3, 2.2)],
                                    is_closed=True, flags=1)
    kitchen.paths.add_polyline_path([(2.5, 0.9), (4.5, 0.9), (4.5, 1.6), (2.5, 1.6)],
                                    is_closed=True, flags=16)
    bath = msp.add_hatch(color=151, dxfattribs={"layer": "FLOOR"})
    edges = bath.paths.add_edge_path(flags=1)
    edges.add_line((7.3, 0.3), (9.5, 0.3))
    edges.add_line((9.5, 0.3), (9.5, 1.5))
    edges.add_arc((8.4, 1.5), 1.1, 0, 180)
    edges.add_line((7.3, 1.5), (7.3, 0.3))


def labels(msp):
    msp.add_text("Living & dining", dxfattribs={"layer": "TEXT", "height": 0.35}).set_placement(
        (3.5, 5.6), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
    msp.add_text("Bedroom", dxfattribs={"layer": "TEXT", "height": 0.35}).set_placement(
        (9.75, 4.0), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
    msp.add_text("Bay", dxfattribs={"layer": "TEXT", "height": 0.25, "rotation": 90}).set_placement(
        (-0.6, 4.25), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
    msp.add_mtext("{\\fArial|b1;Plan} \\P1:100, 12 m x 8 m",
                  dxfattribs={"layer": "TEXT", "char_height": 0.3, "insert": (0, -0.8),
                              "attachment_point": 1})


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "floor-plan.dxf"
    doc = ezdxf.new("R2010", setup=False)
    doc.header["$INSUNITS"] = 6
    for name, color in (("WALLS", 8), ("WINDOWS", 5), ("DOORS", 3), ("FURNITURE", 2),
                        ("FLOOR", 9), ("TEXT", 7)):
        doc.layers.add(name, color=color)
    msp = doc.modelspace()
    walls(msp)
    doors(msp)
    furniture(doc, msp)
    floors(msp)
    labels(msp)
    doc.set_modelspace_vport(height=11, center=(6, 3.6))
    doc.saveas(out)


if __name__ == "__main__":
    main()
