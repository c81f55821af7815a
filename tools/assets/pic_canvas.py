"""Drawing surface of the picture generators: supersampled RGBA in numpy, polygons with flat or
gradient fills, soft glows, and an isometric projection for buildings.

Colours are (r, g, b) tuples of floats 0..1 or "#rrggbb" texts. The surface keeps premultiplied
colour, so `over` and additive glows compose correctly on a transparent background.
"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

PALETTE = {
    "BG": "#0a0f1a", "BG_PANEL": "#101b2e", "BG_PANEL_HIGH": "#1e2a3d", "BORDER": "#2a3556",
    "TEXT": "#e6f2ff", "TEXT_DIM": "#8a95b8", "ACCENT": "#00e1ff", "ACCENT_WARM": "#ffb347",
    "METAL": "#b8c4d8", "CRYSTAL": "#6fd8ff", "DEUTERIUM": "#7fe8a0", "ENERGY": "#ffd75e",
    "OK": "#5ee89a", "DANGER": "#ff6b7a",
}


def rgb(colour):
    if isinstance(colour, str):
        colour = PALETTE.get(colour, colour)
        value = colour.lstrip("#")
        return tuple(int(value[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    return tuple(float(c) for c in colour)


def mul(colour, factor):
    return tuple(min(1.0, c * factor) for c in rgb(colour))


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Canvas:
    """An RGBA picture drawn at `ss` times its size and reduced at the end (anti-aliasing)."""

    def __init__(self, width, height, ss=4, background=None):
        self.width, self.height, self.ss = width, height, ss
        self.W, self.H = width * ss, height * ss
        self.rgb = np.zeros((self.H, self.W, 3), np.float32)
        self.alpha = np.zeros((self.H, self.W), np.float32)
        if background is not None:
            self.rgb[:] = rgb(background)
            self.alpha[:] = 1.0

    # Coordinates: every method takes points in output pixels and scales them itself.

    def _box(self, points, pad=0.0):
        xs = [p[0] * self.ss for p in points]
        ys = [p[1] * self.ss for p in points]
        x0 = max(0, int(math.floor(min(xs) - pad)))
        y0 = max(0, int(math.floor(min(ys) - pad)))
        x1 = min(self.W, int(math.ceil(max(xs) + pad)) + 1)
        y1 = min(self.H, int(math.ceil(max(ys) + pad)) + 1)
        return x0, y0, x1, y1

    def _mask(self, box, draw):
        x0, y0, x1, y1 = box
        if x1 <= x0 or y1 <= y0:
            return None
        image = Image.new("L", (x1 - x0, y1 - y0), 0)
        draw(ImageDraw.Draw(image), x0, y0)
        return np.asarray(image, np.float32) / 255.0

    def _local(self, points, x0, y0):
        return [(p[0] * self.ss - x0, p[1] * self.ss - y0) for p in points]

    def composite(self, box, mask, colour, opacity=1.0):
        """Paints `colour` (a tuple, or an (h, w, 3) array for the box) through `mask`, over."""
        x0, y0, x1, y1 = box
        if mask is None or x1 <= x0 or y1 <= y0:
            return
        a = mask * opacity
        if a.max() <= 0:
            return
        col = np.asarray(colour, np.float32)
        region_rgb = self.rgb[y0:y1, x0:x1]
        region_a = self.alpha[y0:y1, x0:x1]
        region_rgb *= (1.0 - a)[..., None]
        region_rgb += col * a[..., None]
        region_a *= (1.0 - a)
        region_a += a

    def add(self, box, mask, colour, strength=1.0):
        """Additive light through `mask` (glows): brightens colour and raises coverage."""
        x0, y0, x1, y1 = box
        if mask is None or x1 <= x0 or y1 <= y0:
            return
        a = np.clip(mask * strength, 0.0, 1.0)
        col = np.asarray(rgb(colour), np.float32)
        self.rgb[y0:y1, x0:x1] = np.minimum(self.rgb[y0:y1, x0:x1] + col * a[..., None], 1.0)
        region_a = self.alpha[y0:y1, x0:x1]
        region_a += a * (1.0 - region_a)

    def gradient(self, box, start, end, c0, c1):
        """Colours of a linear gradient from c0 at point `start` to c1 at `end` over a box."""
        x0, y0, x1, y1 = box
        ys, xs = np.mgrid[y0:y1, x0:x1].astype(np.float32)
        sx, sy = start[0] * self.ss, start[1] * self.ss
        dx, dy = (end[0] - start[0]) * self.ss, (end[1] - start[1]) * self.ss
        length2 = max(dx * dx + dy * dy, 1e-6)
        t = np.clip(((xs - sx) * dx + (ys - sy) * dy) / length2, 0.0, 1.0)[..., None]
        a, b = np.asarray(rgb(c0), np.float32), np.asarray(rgb(c1), np.float32)
        return a + (b - a) * t

    def radial(self, box, centre, radius, c0, c1, squash=1.0):
        x0, y0, x1, y1 = box
        ys, xs = np.mgrid[y0:y1, x0:x1].astype(np.float32)
        d = np.hypot(xs - centre[0] * self.ss, (ys - centre[1] * self.ss) / squash)
        t = np.clip(d / (radius * self.ss), 0.0, 1.0)[..., None]
        a, b = np.asarray(rgb(c0), np.float32), np.asarray(rgb(c1), np.float32)
        return a + (b - a) * t

    # Shapes ---------------------------------------------------------------------------------

    def polygon(self, points, fill, opacity=1.0, grad=None):
        """A filled polygon; `grad` = (start, end, c0, c1) gives a linear gradient instead."""
        if len(points) < 3:
            return
        box = self._box(points)
        mask = self._mask(box, lambda d, x0, y0: d.polygon(self._local(points, x0, y0), fill=255))
        if mask is None:
            return
        colour = self.gradient(box, *grad) if grad else rgb(fill)
        self.composite(box, mask, colour, opacity)

    def ellipse(self, centre, rx, ry, fill, opacity=1.0, grad=None, radial=None):
        cx, cy = centre
        points = [(cx - rx, cy - ry), (cx + rx, cy + ry)]
        box = self._box(points)

        def draw(d, x0, y0):
            (a, b), (c, e) = self._local(points, x0, y0)
            d.ellipse([a, b, c, e], fill=255)

        mask = self._mask(box, draw)
        if mask is None:
            return
        if radial:
            colour = self.radial(box, *radial)
        elif grad:
            colour = self.gradient(box, *grad)
        else:
            colour = rgb(fill)
        self.composite(box, mask, colour, opacity)

    def line(self, points, width, fill, opacity=1.0):
        box = self._box(points, pad=width * self.ss)
        w = max(1, int(round(width * self.ss)))

        def draw(d, x0, y0):
            local = self._local(points, x0, y0)
            d.line(local, fill=255, width=w, joint="curve")
            r = w / 2.0
            for x, y in (local[0], local[-1]):
                d.ellipse([x - r, y - r, x + r, y + r], fill=255)

        self.composite(box, self._mask(box, draw), rgb(fill), opacity)

    def glow_shape(self, draw_points, radius, colour, strength=1.0, kind="polygon", width=1.0):
        """A soft light: the shape blurred by `radius` pixels, added to the picture."""
        pad = radius * self.ss * 3
        box = self._box(draw_points, pad=pad)
        w = max(1, int(round(width * self.ss)))

        def draw(d, x0, y0):
            local = self._local(draw_points, x0, y0)
            if kind == "polygon":
                d.polygon(local, fill=255)
            elif kind == "line":
                d.line(local, fill=255, width=w, joint="curve")
            else:
                (a, b), (c, e) = local
                d.ellipse([a, b, c, e], fill=255)

        mask = self._mask(box, draw)
        if mask is None:
            return
        image = Image.fromarray((mask * 255).astype(np.uint8))
        blurred = image.filter(ImageFilter.GaussianBlur(radius * self.ss))
        self.add(box, np.asarray(blurred, np.float32) / 255.0, colour, strength)

    def glow(self, centre, radius, colour, strength=1.0):
        """A round soft light of about `radius` pixels."""
        cx, cy = centre
        box = self._box([(cx - radius * 2.5, cy - radius * 2.5), (cx + radius * 2.5, cy + radius * 2.5)])
        x0, y0, x1, y1 = box
        ys, xs = np.mgrid[y0:y1, x0:x1].astype(np.float32)
        d2 = ((xs - cx * self.ss) ** 2 + (ys - cy * self.ss) ** 2) / (radius * self.ss) ** 2
        self.add(box, np.exp(-d2 * 1.6), colour, strength)

    # Output ---------------------------------------------------------------------------------

    def image(self):
        """The reduced picture (RGBA, straight alpha)."""
        premult = np.dstack([self.rgb, self.alpha])
        big = Image.fromarray(np.clip(premult * 255.0 + 0.5, 0, 255).astype(np.uint8), "RGBA")
        small = np.asarray(big.reduce(self.ss), np.float32) / 255.0
        alpha = small[..., 3:4]
        colour = np.where(alpha > 1e-4, small[..., :3] / np.maximum(alpha, 1e-4), 0.0)
        out = np.dstack([np.clip(colour, 0, 1), alpha])
        return Image.fromarray((out * 255.0 + 0.5).astype(np.uint8), "RGBA")


class Iso:
    """Isometric projection of world units (x right-down, y left-down, z up) onto a canvas."""

    COS = math.cos(math.radians(30))
    SIN = 0.5
    LIGHT = (0.16, 0.62, 0.77)
    # Direction towards the viewer: points along it project onto the same spot.
    VIEW = (1.0, 1.0, 1.0)

    @classmethod
    def facing(cls, normal):
        return sum(a * b for a, b in zip(normal, cls.VIEW)) > 1e-6

    def __init__(self, canvas, origin, scale):
        self.c = canvas
        self.ox, self.oy = origin
        self.s = scale

    def p(self, x, y, z=0.0):
        return (self.ox + (x - y) * self.COS * self.s, self.oy + ((x + y) * self.SIN - z) * self.s)

    def shade(self, normal, base=0.42, gain=0.62):
        n = normal
        length = math.sqrt(sum(v * v for v in n)) or 1.0
        d = sum(a * b for a, b in zip(n, self.LIGHT)) / length
        return base + gain * max(0.0, d)

    def face(self, points3, colour, normal, opacity=1.0, fade=0.12):
        """A flat face, lit by its normal, a little lighter at its top."""
        points = [self.p(*q) for q in points3]
        k = self.shade(normal)
        top = min(points, key=lambda q: q[1])
        bottom = max(points, key=lambda q: q[1])
        hi, lo = mul(colour, k * (1 + fade)), mul(colour, k * (1 - fade))
        if bottom[1] - top[1] < 0.5:
            self.c.polygon(points, hi, opacity)
        else:
            self.c.polygon(points, None, opacity, grad=((0, top[1]), (0, bottom[1]), hi, lo))

    def box(self, x, y, z, w, d, h, colour, top=None, sides=None):
        """An axis-aligned box from (x, y, z) with size (w, d, h); draws its three visible faces."""
        top = top or colour
        sides = sides or colour
        x1, y1, z1 = x + w, y + d, z + h
        self.face([(x1, y, z), (x1, y1, z), (x1, y1, z1), (x1, y, z1)], sides, (1, 0, 0))
        self.face([(x, y1, z), (x1, y1, z), (x1, y1, z1), (x, y1, z1)], sides, (0, 1, 0))
        self.face([(x, y, z1), (x1, y, z1), (x1, y1, z1), (x, y1, z1)], top, (0, 0, 1), fade=0.05)

    def ring(self, cx, cy, z, r, n=64):
        return [self.p(cx + r * math.cos(a), cy + r * math.sin(a), z)
                for a in (2 * math.pi * i / n for i in range(n))]

    def front_arc(self, cx, cy, z, r, n=32, back=False):
        """The half of a horizontal circle that faces the viewer (or the far half), left to right."""
        start = -45 if back else 135
        step = 180 if back else -180
        return [self.p(cx + r * math.cos(a), cy + r * math.sin(a), z)
                for a in (math.radians(start + step * i / n) for i in range(n + 1))]

    def frustum(self, cx, cy, z0, z1, r0, r1, colour, top=None, n=56, cap=True):
        """A surface of revolution between radius r0 at z0 and r1 at z1 (cylinder, cone, tower)."""
        for i in range(n):
            a0 = 2 * math.pi * i / n
            a1 = 2 * math.pi * (i + 1) / n
            mid = (a0 + a1) / 2
            slope = (r0 - r1) / max(z1 - z0, 1e-6)
            if not self.facing((math.cos(mid), math.sin(mid), slope)):
                continue
            quad = [(cx + r0 * math.cos(a0), cy + r0 * math.sin(a0), z0),
                    (cx + r0 * math.cos(a1), cy + r0 * math.sin(a1), z0),
                    (cx + r1 * math.cos(a1), cy + r1 * math.sin(a1), z1),
                    (cx + r1 * math.cos(a0), cy + r1 * math.sin(a0), z1)]
            points = [self.p(*q) for q in quad]
            k = self.shade((math.cos(mid), math.sin(mid), slope))
            self.c.polygon(points, mul(colour, k))
        if cap and r1 > 0:
            self.c.polygon(self.ring(cx, cy, z1, r1), mul(top or colour, self.shade((0, 0, 1))))

    def dome(self, cx, cy, z, r, colour, rings=12, n=48, glass=False):
        """A hemisphere on z, built of shaded bands."""
        for j in range(rings):
            t0 = (math.pi / 2) * j / rings
            t1 = (math.pi / 2) * (j + 1) / rings
            for i in range(n):
                a0 = 2 * math.pi * i / n
                a1 = 2 * math.pi * (i + 1) / n
                mid = (a0 + a1) / 2
                tm = (t0 + t1) / 2
                normal = (math.cos(tm) * math.cos(mid), math.cos(tm) * math.sin(mid), math.sin(tm))
                if not self.facing(normal):
                    continue
                quad = [(cx + r * math.cos(t0) * math.cos(a0), cy + r * math.cos(t0) * math.sin(a0), z + r * math.sin(t0)),
                        (cx + r * math.cos(t0) * math.cos(a1), cy + r * math.cos(t0) * math.sin(a1), z + r * math.sin(t0)),
                        (cx + r * math.cos(t1) * math.cos(a1), cy + r * math.cos(t1) * math.sin(a1), z + r * math.sin(t1)),
                        (cx + r * math.cos(t1) * math.cos(a0), cy + r * math.cos(t1) * math.sin(a0), z + r * math.sin(t1))]
                k = self.shade(normal, base=0.35, gain=0.75)
                col = mul(colour, k)
                if glass:
                    spec = max(0.0, sum(a * b for a, b in zip(normal, self.LIGHT))) ** 18
                    col = mix(col, (1, 1, 1), min(0.8, spec))
                self.c.polygon([self.p(*q) for q in quad], col)

    def pad(self, r, colour="#1e2a3d", rim="ACCENT", height=0.12, sides=8, rim_opacity=0.55,
            lights=True):
        """The raised base plate every building stands on, with a lit rim."""
        offset = math.pi / sides
        ring = [(r * math.cos(offset + 2 * math.pi * i / sides),
                 r * math.sin(offset + 2 * math.pi * i / sides)) for i in range(sides)]
        # soft contact shadow
        self.c.ellipse(self.p(0, 0, 0), r * self.s * 1.45, r * self.s * 0.85, (0, 0, 0), 0.35)
        for i in range(sides):
            (ax, ay), (bx, by) = ring[i], ring[(i + 1) % sides]
            nx, ny = (ax + bx) / 2, (ay + by) / 2
            if nx + ny < -0.01:
                continue
            self.face([(ax, ay, 0), (bx, by, 0), (bx, by, height), (ax, ay, height)], colour,
                      (nx, ny, 0), fade=0)
        top = [self.p(x, y, height) for x, y in ring]
        self.c.polygon(top, mul(colour, 1.25))
        inner = [self.p(x * 0.86, y * 0.86, height) for x, y in ring]
        self.c.polygon(inner, mul(colour, 1.05))
        self.c.line(top + [top[0]], 0.9 * self.s / 52, rim, rim_opacity)
        if lights:
            for x, y in ring:
                if x + y > -0.3:
                    self.c.glow(self.p(x * 0.93, y * 0.93, height), 1.6 * self.s / 52, rim, 0.9)
