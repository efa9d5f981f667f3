#!/usr/bin/python3
"""Every export opens on its faces: the first Viewpoint of the written file shows at least half the
exported face corners inside its view (first_view.py: VRML's default field of view, a 4:3 window,
in front of the eye), spanning at least a fifth of the window.

Checked on small drawings written here (views panned, zoomed, twisted, in perspective, seen from
the front, none saved or a degenerate one; named views; scaled, centred and Y-up exports), where
every viewpoint of the file is measured, and on every drawing of the shared corpus that exports
faces, where the first viewpoint is. Every written file passes the VRML checker.

Usage: views_show_faces.py LUMORA CHECKER CORPUS_FOLDER WORK_FOLDER
Exit 0: all shown, 1: a view that does not show its faces or a file the checker refuses,
77: missing input (no checker or no corpus).
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import first_view  # noqa: E402

# Corpus drawings whose saved view itself shows the faces only in part or small; the first
# viewpoint reproduces that view, as the desktop window shows it. Measured by projecting the
# exported face corners with the saved view's own parallel projection into display coordinates.
SAVED_VIEW_SHOWS_FACES_PARTLY = {
    "acadsharp_sample_r2018": "the view, 2988 x 1100, holds all 139 corners, but they span 171 of "
                              "its width (0.06): it shows the whole sheet, the faces a small part",
    "libredwg_example_named_view_r2000": "the view holds 8 of 15 corners (the table's faces), "
                                         "spanning 0.11 of its width; the two 3D faces (7 "
                                         "corners) lie above it",
    "libredwg_example_r14": "the view holds 14 of 21 corners (the table's faces), spanning 0.198 "
                            "of its width; the two 3D faces (7 corners) lie above it",
    "libredwg_example_r2007": "the view holds 8 of 15 corners (the table's faces), spanning 0.11 "
                              "of its width; the two 3D faces (7 corners) lie above it",
    "netdxf_sample_mesh_ucs_r2018": "the view holds 53 of 275 corners (19%): it shows x 500 to "
                                    "1201, y -270 to 74 of faces at x 220 to 900, y -450 to 100",
}


def face(corners, layer="0"):
    text = "0\n3DFACE\n8\n%s\n" % layer
    for i, corner in enumerate(corners + corners[-1:] * (4 - len(corners))):
        for axis, value in enumerate(corner):
            text += "%d\n%r\n" % (10 * (axis + 1) + i, value)
    return text


def box_faces(low, high):
    """The six sides of a box."""
    (x0, y0, z0), (x1, y1, z1) = low, high
    return "".join(face(c) for c in [
        [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)],
        [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)],
        [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)],
        [(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)],
        [(x0, y0, z0), (x0, y1, z0), (x0, y1, z1), (x0, y0, z1)],
        [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)]])


def camera_groups(codes, centre, direction, target, height, aspect_or_width, twist, mode, lens):
    c, d, t, tw = codes
    groups = [(c, centre[0]), (c + 10, centre[1])]
    groups += [(d + 10 * i, direction[i]) for i in range(3)]
    groups += [(t + 10 * i, target[i]) for i in range(3)]
    groups += [(40, height), (41, aspect_or_width), (42, lens), (tw, twist), (71, mode)]
    return "".join("%d\n%r\n" % g for g in groups)


def vport(centre=(0, 0), direction=(0, 0, 1), target=(0, 0, 0), height=1.0, aspect=1.5, twist=0,
          perspective=False, lens=50.0):
    return ("0\nVPORT\n2\n*ACTIVE\n70\n0\n10\n0\n20\n0\n11\n1\n21\n1\n" + camera_groups(
        (12, 16, 17, 51), centre, direction, target, height, aspect, twist,
        1 if perspective else 0, lens))


def view(name, centre=(0, 0), direction=(0, 0, 1), target=(0, 0, 0), height=1.0, width=1.5,
         twist=0, perspective=False, lens=50.0):
    return ("0\nVIEW\n2\n%s\n70\n0\n" % name + camera_groups(
        (10, 11, 12, 50), centre, direction, target, height, width, twist,
        1 if perspective else 0, lens))


def drawing(entities, vports=None, views=""):
    tables = "0\nSECTION\n2\nTABLES\n"
    if vports is not None:
        tables += "0\nTABLE\n2\nVPORT\n70\n1\n" + vports + "0\nENDTAB\n"
    if views:
        tables += "0\nTABLE\n2\nVIEW\n70\n1\n" + views + "0\nENDTAB\n"
    tables += "0\nENDSEC\n"
    return tables + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n"


def display_offset(world, twist_degrees):
    """The display coordinates of a world offset in a plan view twisted by `twist_degrees`."""
    a = math.radians(twist_degrees)
    x, y = world
    return (x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a))


# A slab far from the origin, as most real drawings lie, and a box standing on it.
FAR = (1000.0, 2000.0)
SLAB = face([(FAR[0], FAR[1], 0), (FAR[0] + 10, FAR[1], 0), (FAR[0] + 10, FAR[1] + 8, 0),
             (FAR[0], FAR[1] + 8, 0)])
BOX = box_faces((FAR[0] + 2, FAR[1] + 2, 0), (FAR[0] + 6, FAR[1] + 5, 3))
MIDDLE = (FAR[0] + 5, FAR[1] + 4)
ROOF = face([(FAR[0], FAR[1], 5), (FAR[0] + 10, FAR[1], 5), (FAR[0] + 10, FAR[1] + 8, 5),
             (FAR[0], FAR[1] + 8, 5)])
DEFAULTS = ["--option", "saveDefaultViewpoint=1"]
# Views as viewpoints has no control in the options dialog: it is set in the settings file.
VIEWS = ["views"] + DEFAULTS
SCALED = ["--option", "scaleFactor=100"]
CENTRED = ["--option", "transformationType=2"]
Y_UP = ["--option", "flipYZ=1"]

OWN_CASES = [
    ("panned", drawing(SLAB + BOX, vport(centre=MIDDLE, height=12)), DEFAULTS),
    ("panned, scaled 100", drawing(SLAB + BOX, vport(centre=MIDDLE, height=12)),
     DEFAULTS + SCALED),
    ("panned, centred on the extents", drawing(SLAB + BOX, vport(centre=MIDDLE, height=12)),
     DEFAULTS + CENTRED),
    ("panned, scaled, centred, Y up", drawing(SLAB + BOX, vport(centre=MIDDLE, height=12)),
     DEFAULTS + SCALED + CENTRED + Y_UP),
    ("panned from a target far away",
     drawing(SLAB + BOX, vport(centre=(MIDDLE[0] - 500, MIDDLE[1] + 300),
                               target=(500, -300, 0), height=12)), DEFAULTS),
    ("zoomed in on the box", drawing(SLAB + BOX, vport(centre=(FAR[0] + 4, FAR[1] + 3.5),
                                                       height=8)), DEFAULTS),
    ("zoomed out", drawing(SLAB + BOX, vport(centre=MIDDLE, height=30)), DEFAULTS),
    ("a wide window", drawing(SLAB + BOX, vport(centre=MIDDLE, height=5, aspect=3.0)), DEFAULTS),
    ("twisted a third of a turn",
     drawing(SLAB + BOX, vport(centre=display_offset(MIDDLE, 120), height=12, twist=120)),
     DEFAULTS),
    ("from the front", drawing(SLAB + BOX, vport(centre=(MIDDLE[0], 1.5), direction=(0, -1, 0),
                                                 target=(0, FAR[1], 0), height=6)), DEFAULTS),
    ("isometric, direction of length 1000",
     drawing(SLAB + BOX, vport(target=(MIDDLE[0], MIDDLE[1], 0), direction=(1000, -1000, 1000),
                               height=14)), DEFAULTS),
    ("in perspective",
     drawing(SLAB + BOX, vport(target=(MIDDLE[0], MIDDLE[1], 1), direction=(1, -2, 1), height=12,
                               perspective=True, lens=35)), DEFAULTS),
    ("in perspective, scaled and Y up",
     drawing(SLAB + BOX, vport(target=(MIDDLE[0], MIDDLE[1], 1), direction=(1, -2, 1), height=12,
                               perspective=True)), DEFAULTS + SCALED + Y_UP),
    # A parallel view shows a roof high above its target plane at the size the plane has; seen in
    # perspective from where the plane fills the window, the roof is nearer and spills out of it.
    ("a roof filling a parallel view, standing out of its target plane toward the eye",
     drawing(ROOF, vport(centre=MIDDLE, height=8.4, aspect=1.25),
             view("Roof", centre=MIDDLE, height=8.4, width=10.5)), VIEWS),
    ("no viewport saved", drawing(SLAB + BOX), DEFAULTS),
    ("a viewport of height 0, seen from the saved direction",
     drawing(SLAB + BOX, vport(centre=(-9e3, 9e3), direction=(0, -1, 1), height=0)), DEFAULTS),
    ("a viewport without direction", drawing(SLAB + BOX, vport(direction=(0, 0, 0), height=5)),
     DEFAULTS),
    ("named views panned, zoomed, twisted and in perspective",
     drawing(SLAB + BOX, vport(centre=MIDDLE, height=12),
             view("Plan", centre=MIDDLE, height=12, width=16)
             + view("Box close", centre=(FAR[0] + 4, FAR[1] + 3.5), height=8, width=9)
             + view("Turned", centre=display_offset(MIDDLE, -45), height=14, width=14, twist=-45)
             + view("Front", centre=(MIDDLE[0], 1.5), direction=(0, -5, 0),
                    target=(0, FAR[1], 0), height=6, width=12)
             + view("Eye", target=(MIDDLE[0], MIDDLE[1], 1), direction=(-1, -1, 0.5), height=10,
                    width=13, perspective=True, lens=28)
             + view("Degenerate", direction=(0, 0, 0), height=0)), VIEWS),
    ("named views, scaled and centred",
     drawing(SLAB + BOX, vport(centre=MIDDLE, height=12),
             view("Plan", centre=MIDDLE, height=12, width=16)
             + view("Eye", target=(MIDDLE[0], MIDDLE[1], 1), direction=(-1, -1, 0.5), height=10,
                    width=13, perspective=True)), VIEWS + SCALED + CENTRED),
]


class Run:
    def __init__(self, lumora, checker, work):
        self.lumora = lumora
        self.checker = checker
        self.work = work
        self.failures = []
        self.environment = dict(os.environ, LUMORA_REGISTRY=os.path.join(work, "registry.reg"))

    def export(self, source, name, options):
        target = os.path.join(self.work, name + ".wrl")
        environment = self.environment
        if "views" in options:
            options = [o for o in options if o != "views"]
            registry = os.path.join(self.work, name + ".reg")
            with open(registry, "w", encoding="ascii") as file:
                file.write("Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"
                           "\"SaveViewsAsViewpoints\"=dword:00000001\n")
            environment = dict(self.environment, LUMORA_REGISTRY=registry)
        result = subprocess.run([self.lumora, "export", source, "-o", target, "--quiet"] + options,
                                env=environment, capture_output=True, timeout=300)
        if result.returncode != 0:
            return None, result.stderr.decode(errors="replace").strip()
        checked = subprocess.run([self.checker, target], capture_output=True, timeout=300)
        if checked.returncode != 0:
            self.failures.append("%s: the checker refuses %s" % (name, target))
        with open(target, encoding="utf-8", errors="replace") as file:
            return file.read(), ""

    def judge(self, label, viewpoint, corners):
        shown = first_view.measure(viewpoint, corners)
        print("%-4s %s: %s" % ("ok" if shown.shows() else "FAIL", label, shown))
        if not shown.shows():
            self.failures.append("%s: %s" % (label, shown))
        return shown.shows()


def run_own_cases(run):
    for number, (label, text, options) in enumerate(OWN_CASES):
        source = os.path.join(run.work, "own%02d.dxf" % number)
        with open(source, "w", encoding="ascii") as file:
            file.write(text)
        written, error = run.export(source, "own%02d" % number, options)
        if written is None:
            run.failures.append("%s: the export failed: %s" % (label, error))
            continue
        corners = first_view.face_corners(written)
        points = first_view.viewpoints(written)
        if not points:
            run.failures.append("%s: no viewpoint written" % label)
        for viewpoint in points:
            run.judge("%s, viewpoint %s" % (label, viewpoint.name), viewpoint, corners)


def run_corpus(run, corpus):
    drawings = sorted(f for f in os.listdir(corpus) if f.lower().endswith(".dxf"))
    shown = measured = 0
    for entry in drawings:
        name = entry[:-4]
        written, _ = run.export(os.path.join(corpus, entry), "corpus_" + name, [])
        corners = first_view.face_corners(written) if written else []
        if not corners:
            continue
        measured += 1
        points = first_view.viewpoints(written)
        if not points:
            run.failures.append("%s: no viewpoint written" % name)
            continue
        result = first_view.measure(points[0], corners)
        if result.shows():
            shown += 1
            print("ok   corpus %s: %s" % (name, result))
        elif name in SAVED_VIEW_SHOWS_FACES_PARTLY:
            print("saved view shows them partly: corpus %s: %s (%s)" % (
                name, result, SAVED_VIEW_SHOWS_FACES_PARTLY[name]))
        else:
            print("FAIL corpus %s: %s" % (name, result))
            run.failures.append("corpus %s: %s" % (name, result))
    print("%d of %d corpus drawings with faces open on them" % (shown, measured))
    if measured == 0:
        run.failures.append("no corpus drawing exported faces")


def main(arguments):
    if len(arguments) != 5:
        print(__doc__)
        return 2
    lumora, checker, corpus, work = arguments[1:]
    if not os.access(checker, os.X_OK):
        print("missing input: no VRML checker at %s" % checker)
        return 77
    if not os.path.isdir(corpus):
        print("missing input: no corpus at %s" % corpus)
        return 77
    os.makedirs(work, exist_ok=True)
    run = Run(lumora, checker, work)
    run_own_cases(run)
    run_corpus(run, corpus)
    for failure in run.failures:
        print("failure: " + failure)
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
