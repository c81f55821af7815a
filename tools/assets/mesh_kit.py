"""Geometry and model building for the 3D model generator.

A model is a tree of nodes; a node carries a translation, a rotation (unit quaternion x, y, z, w),
and, when it shows something, faces grouped by material name. Every primitive is a list of convex
planar polygons, each wound counter-clockwise seen from outside (checked against a point inside the
primitive), so every face shows its front to the camera. Each primitive is also made a second time
with few segments; the far model joins these coarse copies of every part in the model's frame.
"""
import math

import numpy as np

ROUND = 4  # decimals kept of every coordinate, so reruns give identical bytes


# ---------------------------------------------------------------------------------------------
# rotations


def quat(axis, degrees):
    a = np.asarray(axis, dtype=float)
    a = a / np.linalg.norm(a)
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (a[0] * s, a[1] * s, a[2] * s, math.cos(h))


def quat_matrix(q):
    x, y, z, w = q
    return np.array([[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
                     [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
                     [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]])


IDENTITY = (0.0, 0.0, 0.0, 1.0)
# Turns a node's up axis (its y) onto the model's +x: the axle of a wheel.
AXLE_X = quat((0, 0, 1), -90)
# Turns a node's up axis onto the model's +z: a rotor facing forward.
AXLE_Z = quat((1, 0, 0), 90)


def frame_of(direction):
    """A rotation matrix whose y column is the unit `direction`."""
    d = np.asarray(direction, dtype=float)
    d = d / np.linalg.norm(d)
    helper = np.array([1.0, 0, 0]) if abs(d[0]) < 0.9 else np.array([0, 0, 1.0])
    x = np.cross(d, helper)
    x /= np.linalg.norm(x)
    z = np.cross(x, d)
    return np.stack([x, d, z], axis=1)


# ---------------------------------------------------------------------------------------------
# primitives: each returns a list of (points, inside point, normals or None)


def _face(points, inside, normals=None):
    return (np.asarray(points, dtype=float), np.asarray(inside, dtype=float),
            None if normals is None else np.asarray(normals, dtype=float))


def box_faces(centre, size, rot=None):
    c = np.asarray(centre, dtype=float)
    h = np.asarray(size, dtype=float) / 2
    r = np.eye(3) if rot is None else rot
    corners = np.array([[sx, sy, sz] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]) * h
    corners = corners @ r.T + c
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    return [_face(corners[list(q)], c) for q in quads]


def ring_points(radius, segs, phase=0.0):
    a = np.arange(segs) * 2 * math.pi / segs + phase
    return np.stack([np.cos(a) * radius, np.sin(a) * radius], axis=1)


def cylinder_faces(base, r0, r1, height, axis=(0, 1, 0), segs=12, caps=True, smooth=True,
                   phase=None):
    """A (truncated) cone from `base` along `axis`: radius r0 at the base, r1 at the top."""
    m = frame_of(axis)
    b = np.asarray(base, dtype=float)
    ph = math.pi / segs if phase is None else phase
    ring = ring_points(1.0, segs, ph)
    lo = np.stack([ring[:, 0] * r0, np.zeros(segs), ring[:, 1] * r0], axis=1) @ m.T + b
    hi = np.stack([ring[:, 0] * r1, np.full(segs, height), ring[:, 1] * r1], axis=1) @ m.T + b
    mid = b + m[:, 1] * height / 2
    slope = (r0 - r1) / max(height, 1e-6)
    faces = []
    for i in range(segs):
        j = (i + 1) % segs
        pts = [lo[i], lo[j], hi[j], hi[i]]
        nrm = None
        if smooth:
            nrm = []
            for k in (i, j, j, i):
                n = np.array([ring[k, 0], slope, ring[k, 1]]) @ m.T
                nrm.append(n / np.linalg.norm(n))
        if r1 <= 1e-6:
            pts, nrm = pts[:3], None if nrm is None else nrm[:3]
        elif r0 <= 1e-6:
            pts, nrm = [lo[i], hi[j], hi[i]], None if nrm is None else [nrm[0], nrm[2], nrm[3]]
        faces.append(_face(pts, mid, nrm))
    if caps:
        if r0 > 1e-6:
            faces.append(_face(lo, mid))
        if r1 > 1e-6:
            faces.append(_face(hi, mid))
    return faces


def sphere_faces(centre, radius, segs=12, rings=6, top=1.0, bottom=-1.0, scale=(1, 1, 1), caps=True):
    """A sphere (or a band of it between heights `bottom` and `top`, as shares of the radius)."""
    c = np.asarray(centre, dtype=float)
    s = np.asarray(scale, dtype=float)
    t0, t1 = math.asin(max(-1.0, bottom)), math.asin(min(1.0, top))
    lats = [t0 + (t1 - t0) * k / rings for k in range(rings + 1)]
    ring = ring_points(1.0, segs, math.pi / segs)

    def point(lat, i):
        u = np.array([ring[i, 0] * math.cos(lat), math.sin(lat), ring[i, 1] * math.cos(lat)])
        return c + u * radius * s, u / s / np.linalg.norm(u / s)

    faces = []
    for k in range(rings):
        for i in range(segs):
            j = (i + 1) % segs
            corners = [point(lats[k], i), point(lats[k], j), point(lats[k + 1], j),
                       point(lats[k + 1], i)]
            if abs(math.cos(lats[k])) < 1e-6:
                corners = corners[1:]
            elif abs(math.cos(lats[k + 1])) < 1e-6:
                corners = corners[:3]
            faces.append(_face([p for p, _ in corners], c, [n for _, n in corners]))
    if caps and bottom > -1.0:
        faces.append(_face([point(lats[0], i)[0] for i in range(segs)], c))
    if caps and top < 1.0:
        faces.append(_face([point(lats[-1], i)[0] for i in range(segs)], c))
    return faces


def torus_faces(centre, radius, tube, axis=(0, 1, 0), segs=16, sides=6):
    m = frame_of(axis)
    c = np.asarray(centre, dtype=float)
    faces = []
    for i in range(segs):
        for k in range(sides):
            pts, nrm = [], []
            for ii, kk in ((i, k), (i + 1, k), (i + 1, k + 1), (i, k + 1)):
                a = 2 * math.pi * ii / segs
                b = 2 * math.pi * kk / sides
                out = np.array([math.cos(a), 0, math.sin(a)])
                n = out * math.cos(b) + np.array([0, 1.0, 0]) * math.sin(b)
                pts.append(c + (out * radius + n * tube) @ m.T)
                nrm.append(n @ m.T)
            a = 2 * math.pi * (i + 0.5) / segs
            inside = c + np.array([math.cos(a), 0, math.sin(a)]) @ m.T * radius
            faces.append(_face(pts, inside, nrm))
    return faces


def loft_faces(sections, caps=True):
    """A hull through cross-sections [(z, [(x, y), ...]), ...], each convex with the same count."""
    faces = []
    rings = [np.array([[x, y, z] for x, y in pts], dtype=float) for z, pts in sections]
    centres = [r.mean(axis=0) for r in rings]
    n = len(rings[0])
    for k in range(len(rings) - 1):
        a, b = rings[k], rings[k + 1]
        inside = (centres[k] + centres[k + 1]) / 2
        for i in range(n):
            j = (i + 1) % n
            pts = [a[i], a[j], b[j], b[i]]
            # drop repeated corners (a section shrunk to a point)
            uniq = []
            for p in pts:
                if not any(np.allclose(p, q) for q in uniq):
                    uniq.append(p)
            if len(uniq) >= 3:
                faces.append(_face(uniq, inside))
    if caps:
        for k, r in ((0, rings[0]), (len(rings) - 1, rings[-1])):
            if np.ptp(r[:, 0]) > 1e-6 or np.ptp(r[:, 1]) > 1e-6:
                other = centres[1] if k == 0 else centres[-2]
                inside = centres[k] + (other - centres[k]) * 0.01
                faces.append(_face(r, inside))
    return faces


def prism_faces(points, y0, y1):
    """A vertical prism over the convex ground polygon `points` [(x, z), ...]."""
    lo = np.array([[x, y0, z] for x, z in points], dtype=float)
    hi = np.array([[x, y1, z] for x, z in points], dtype=float)
    inside = np.concatenate([lo, hi]).mean(axis=0)
    faces = [_face([lo[i], lo[(i + 1) % len(lo)], hi[(i + 1) % len(lo)], hi[i]], inside)
             for i in range(len(lo))]
    faces += [_face(lo, inside), _face(hi, inside)]
    return faces


def plate_faces(outline, z0, z1):
    """An outline [(x, y), ...] (convex) extruded along z from z0 to z1 (a flat plate facing z)."""
    lo = np.array([[x, y, z0] for x, y in outline], dtype=float)
    hi = np.array([[x, y, z1] for x, y in outline], dtype=float)
    inside = np.concatenate([lo, hi]).mean(axis=0)
    n = len(lo)
    faces = [_face([lo[i], lo[(i + 1) % n], hi[(i + 1) % n], hi[i]], inside) for i in range(n)]
    faces += [_face(lo, inside), _face(hi, inside)]
    return faces


def rock_faces(centre, radius, seed, squash=(1.0, 0.7, 1.0), detail=2):
    """An irregular rock: a subdivided octahedron pushed in and out by a seeded noise."""
    rng = np.random.default_rng(seed)
    verts = [np.array(v, dtype=float) for v in
             ((1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1))]
    tris = [(0, 2, 4), (4, 2, 1), (1, 2, 5), (5, 2, 0), (4, 3, 0), (1, 3, 4), (5, 3, 1), (0, 3, 5)]
    for _ in range(detail):
        cache = {}

        def mid(a, b):
            key = (min(a, b), max(a, b))
            if key not in cache:
                p = verts[a] + verts[b]
                verts.append(p / np.linalg.norm(p))
                cache[key] = len(verts) - 1
            return cache[key]

        new = []
        for a, b, c in tris:
            ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
            new += [(a, ab, ca), (ab, b, bc), (ca, bc, c), (ab, bc, ca)]
        tris = new
    bumps = rng.normal(size=(5, 3))
    amps = rng.uniform(0.06, 0.16, size=5)
    c = np.asarray(centre, dtype=float)
    pts = []
    for v in verts:
        r = 1.0 + sum(a * math.sin(3.1 * float(b @ v) + k) for k, (a, b) in enumerate(zip(amps, bumps)))
        pts.append(c + v * r * radius * np.asarray(squash))
    return [_face([pts[a], pts[b], pts[cc]], c) for a, b, cc in tris]


# ---------------------------------------------------------------------------------------------
# models


class Node:
    def __init__(self, name, parent, translation=(0, 0, 0), rotation=IDENTITY, scale=1.0):
        self.name = name
        self.parent = parent
        self.scale = float(scale)
        self.translation = tuple(float(v) for v in translation)
        self.rotation = tuple(float(v) for v in rotation)
        self.faces = {}  # material -> list of faces (near)
        self.far_faces = {}  # material -> list of faces (coarse copies, node frame)
        self.children = []


class Model:
    """A model under construction. Parts go into nodes; `static` is made first."""

    def __init__(self, key, kind):
        self.key = key
        self.kind = kind
        self.nodes = []
        self.roots = []
        self.animations = []  # (name, [(node name, path, times, values)])
        self.info = {}
        self.static = self.node("static")

    def node(self, name, parent=None, translation=(0, 0, 0), rotation=IDENTITY, scale=1.0):
        n = Node(name, parent, translation, rotation, scale)
        self.nodes.append(n)
        (parent.children if parent else self.roots).append(n)
        return n

    def find(self, name):
        return next((n for n in self.nodes if n.name == name), None)

    def add(self, node, material, near, far=None):
        """Adds near faces to the node and their coarse copy (`far`, or the same faces; [] for
        none) to the far model."""
        node = node or self.static
        node.faces.setdefault(material, []).extend(near)
        node.far_faces.setdefault(material, []).extend(near if far is None else far)

    # shorthands; `far` False leaves the part out of the far model
    def box(self, node, material, centre, size, rot=None, far=True):
        f = box_faces(centre, size, rot)
        self.add(node, material, f, f if far else [])

    def cyl(self, node, material, base, r0, r1, height, axis=(0, 1, 0), segs=12, far=True,
            caps=True, far_segs=None, phase=None):
        near = cylinder_faces(base, r0, r1, height, axis, segs, caps, phase=phase)
        fs = far_segs or max(4, min(6, segs))
        if phase is not None and segs % fs:
            fs = segs
        coarse = cylinder_faces(base, r0, r1, height, axis, fs, caps, smooth=False,
                                phase=phase) if far else []
        self.add(node, material, near, coarse)

    def sphere(self, node, material, centre, radius, segs=12, rings=6, top=1.0, bottom=-1.0,
               scale=(1, 1, 1), far=True):
        near = sphere_faces(centre, radius, segs, rings, top, bottom, scale)
        coarse = sphere_faces(centre, radius, 6, 3, top, bottom, scale) if far else []
        self.add(node, material, near, coarse)

    def torus(self, node, material, centre, radius, tube, axis=(0, 1, 0), segs=16, sides=6,
              far=False):
        near = torus_faces(centre, radius, tube, axis, segs, sides)
        coarse = torus_faces(centre, radius, tube, axis, 8, 3) if far else []
        self.add(node, material, near, coarse)

    def loft(self, node, material, sections, far=True):
        f = loft_faces(sections)
        self.add(node, material, f, f if far else [])

    def prism(self, node, material, points, y0, y1, far=True):
        f = prism_faces(points, y0, y1)
        self.add(node, material, f, f if far else [])

    def plate(self, node, material, outline, z0, z1, far=True):
        f = plate_faces(outline, z0, z1)
        self.add(node, material, f, f if far else [])

    def animate(self, name, channels):
        self.animations.append((name, channels))


def node_matrix(node):
    m = np.eye(4)
    m[:3, :3] = quat_matrix(node.rotation) * node.scale
    m[:3, 3] = node.translation
    return m


def model_matrix(node):
    """The node's rest transform in the model's frame."""
    m = node_matrix(node)
    p = node.parent
    while p is not None:
        m = node_matrix(p) @ m
        p = p.parent
    return m


def triangulate(faces):
    """Faces -> (positions, normals, triangles); each face keeps its own corners (flat or given
    normals), wound to face away from its inside point."""
    pos, nrm, tris = [], [], []
    for pts, inside, normals in faces:
        n = len(pts)
        fn = np.zeros(3)
        for i in range(1, n - 1):
            fn += np.cross(pts[i] - pts[0], pts[i + 1] - pts[0])
        length = np.linalg.norm(fn)
        if length < 1e-12:
            continue
        fn /= length
        order = list(range(n))
        if fn @ (pts.mean(axis=0) - inside) < 0:
            order.reverse()
            fn = -fn
        base = len(pos)
        for i in order:
            pos.append(pts[i])
            nrm.append(fn if normals is None else normals[i])
        for i in range(1, n - 1):
            tris.append((base, base + i, base + i + 1))
    if not pos:
        return np.zeros((0, 3)), np.zeros((0, 3)), np.zeros((0, 3), dtype=int)
    return np.array(pos), np.array(nrm), np.array(tris, dtype=int)


def transform_faces(faces, m):
    out = []
    for pts, inside, normals in faces:
        p = pts @ m[:3, :3].T + m[:3, 3]
        i = inside @ m[:3, :3].T + m[:3, 3]
        n = None if normals is None else normals @ m[:3, :3].T
        if n is not None:
            n = n / np.linalg.norm(n, axis=1, keepdims=True)
        out.append((p, i, n))
    return out


def sample(times, values, t):
    """Linear sample of a key list (rotations are normalised after blending)."""
    if t <= times[0]:
        return np.array(values[0], dtype=float)
    if t >= times[-1]:
        return np.array(values[-1], dtype=float)
    k = int(np.searchsorted(times, t, side="right")) - 1
    u = (t - times[k]) / (times[k + 1] - times[k])
    a, b = np.array(values[k], dtype=float), np.array(values[k + 1], dtype=float)
    if len(a) == 4 and a @ b < 0:
        b = -b
    v = a + (b - a) * u
    return v / np.linalg.norm(v) if len(v) == 4 else v


def posed_matrix(model, node, t, animation=0):
    """The node's transform in the model frame at time t of an animation."""
    channels = model.animations[animation][1] if model.animations else []

    def local(n):
        tr, rot = np.array(n.translation), np.array(n.rotation)
        for name, path, times, values in channels:
            if name == n.name:
                if path == "translation":
                    tr = sample(times, values, t)
                elif path == "rotation":
                    rot = sample(times, values, t)
        m = np.eye(4)
        m[:3, :3] = quat_matrix(rot) * n.scale
        m[:3, 3] = tr
        return m

    m = local(node)
    p = node.parent
    while p is not None:
        m = local(p) @ m
        p = p.parent
    return m


def hashed(key, salt=""):
    """A stable number in [0, 1) per key."""
    h = 2166136261
    for ch in (key + salt).encode():
        h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h / 2 ** 32
