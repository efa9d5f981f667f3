"""What the first Viewpoint of a written VRML file shows of its faces.

A browser opens a file on its first Viewpoint with VRML's default field of view (0.785 rad across
the smaller side of the window). For a window of 4:3 that side is the height. A face corner is in
view when it lies in front of the eye and inside that window; the corners in view span some part
of the window's width and height.
"""

import math
import re

FIELD_OF_VIEW = 0.785398
WINDOW_ASPECT = 4.0 / 3.0

_NUMBER = r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"
_VIEWPOINT = re.compile(
    r"DEF\s+(\S+)\s+Viewpoint\s*\{\s*position\s+(" + _NUMBER + r")\s+(" + _NUMBER + r")\s+("
    + _NUMBER + r")\s+orientation\s+(" + _NUMBER + r")\s+(" + _NUMBER + r")\s+(" + _NUMBER
    + r")\s+(" + _NUMBER + r")")
_FACE_SET_POINTS = re.compile(r"IndexedFaceSet\s*\{.*?point\s*\[([^\]]*)\]", re.S)


class Viewpoint:
    def __init__(self, name, position, axis, angle):
        self.name = name
        self.position = position
        self.axis = axis
        self.angle = angle

    def to_camera(self, point):
        """The point in the camera's frame (it looks along -Z with +Y up)."""
        offset = [point[i] - self.position[i] for i in range(3)]
        return _rotate(offset, self.axis, -self.angle)


def _rotate(v, axis, angle):
    length = math.sqrt(sum(a * a for a in axis))
    if length == 0.0:
        return list(v)
    k = [a / length for a in axis]
    c, s = math.cos(angle), math.sin(angle)
    dot = sum(k[i] * v[i] for i in range(3))
    cross = [k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]]
    return [v[i] * c + cross[i] * s + k[i] * dot * (1 - c) for i in range(3)]


def viewpoints(text):
    """Every Viewpoint node of the file, in file order."""
    found = []
    for m in _VIEWPOINT.finditer(text):
        values = [float(x) for x in m.groups()[1:]]
        found.append(Viewpoint(m.group(1), values[0:3], values[3:6], values[6]))
    return found


def face_corners(text):
    """The points of every IndexedFaceSet (the writer lists only points its faces use)."""
    corners = []
    for block in _FACE_SET_POINTS.findall(text):
        numbers = [float(x) for x in re.findall(_NUMBER, block)]
        corners.extend(numbers[i:i + 3] for i in range(0, len(numbers) - 2, 3))
    return corners


class Measure:
    def __init__(self, inside, total, span):
        self.inside = inside
        self.total = total
        self.span = span  # the larger of the parts of width and height the corners in view cover

    def shows(self):
        return self.total > 0 and 2 * self.inside >= self.total and self.span >= 0.2

    def __str__(self):
        share = self.inside / self.total if self.total else 0.0
        return "%d of %d corners in view (%.0f%%), spanning %.2f of the window" % (
            self.inside, self.total, 100 * share, self.span)


def measure(viewpoint, corners):
    half_height = math.tan(FIELD_OF_VIEW / 2)
    half_width = half_height * WINDOW_ASPECT
    inside = 0
    low = [math.inf, math.inf]
    high = [-math.inf, -math.inf]
    for corner in corners:
        x, y, z = viewpoint.to_camera(corner)
        if z >= 0.0:
            continue
        u, v = x / -z, y / -z
        if abs(u) > half_width or abs(v) > half_height:
            continue
        inside += 1
        low = [min(low[0], u), min(low[1], v)]
        high = [max(high[0], u), max(high[1], v)]
    span = 0.0
    if inside:
        span = max((high[0] - low[0]) / (2 * half_width), (high[1] - low[1]) / (2 * half_height))
    return Measure(inside, len(corners), span)
