"""The colony's buildings, drawn isometrically on a transparent square.

`draw(key, size, t)` gives the picture of a building at animation phase t (0 <= t < 1; the live
sheets step t through one loop, the still pictures use t = 0). The foot of every building, the
centre of its base plate, lies at 58 % of the picture's height, where the base view puts the slot.
"""
import math

from pic_canvas import Canvas, Iso, mix, mul, rgb

FOOT = 0.58
SCALE = 60.0   # pixels per world unit in a 256 px picture

COLOURS = {
    "metal_mine": "#9aa8bd", "crystal_mine": "#57c8f0", "deuterium_synth": "#5fd68a",
    "solar_plant": "#ffd75e", "metal_storage": "#77808f", "crystal_storage": "#3f95b8",
    "deuterium_tank": "#46a06a", "robotics_factory": "#d9773f", "shipyard": "#c85ce0",
    "research_lab": "#6f7ce0", "nanite_factory": "#ff6b7a",
    # keys without a colour of the interface's own table
    "geo_power": "#e8743b", "recycling_plant": "#8fbf7a", "industrial_complex": "#e0a050",
    "wind_power": "#cfe8ff", "university": "#8f9cf0", "terraformer": "#5fd6c0",
    "senate": "#e6d08a", "trade_office": "#ffb347",
}

HULL = "#2a3556"      # dark metal panels
STEEL = "#55627a"     # mid metal
TRIM = "#c9d6ea"      # light trim


def pulse(t, cycles=1, phase=0.0):
    """0..1, smooth, repeating `cycles` times per loop."""
    return 0.5 + 0.5 * math.sin(2 * math.pi * (cycles * t + phase))


class B(Iso):
    """Isometric drawing with the small parts that buildings share."""

    def window_x(self, x, y0, y1, z0, z1, colour="ACCENT", strength=0.6):
        pts = [self.p(x, y0, z0), self.p(x, y1, z0), self.p(x, y1, z1), self.p(x, y0, z1)]
        self.c.polygon(pts, mix(colour, (1, 1, 1), 0.35))
        self.c.glow_shape(pts, 1.2 * self.s / 52, colour, strength)

    def window_y(self, y, x0, x1, z0, z1, colour="ACCENT", strength=0.6):
        pts = [self.p(x0, y, z0), self.p(x1, y, z0), self.p(x1, y, z1), self.p(x0, y, z1)]
        self.c.polygon(pts, mix(colour, (1, 1, 1), 0.35))
        self.c.glow_shape(pts, 1.2 * self.s / 52, colour, strength)

    def light(self, x, y, z, colour="ACCENT", radius=2.0, strength=1.0):
        px = self.p(x, y, z)
        k = self.s / 52
        self.c.glow(px, radius * k * 1.8, colour, strength * 0.8)
        self.c.ellipse(px, radius * k * 0.45, radius * k * 0.45, mix(colour, (1, 1, 1), 0.6),
                       min(1.0, strength))

    def seg(self, a, b, width, colour, opacity=1.0):
        self.c.line([self.p(*a), self.p(*b)], width * self.s / 52, colour, opacity)

    def pole(self, x, y, z0, z1, width, colour):
        self.seg((x, y, z0), (x, y, z1), width, colour)

    def beam(self, x, y, z0, z1, colour, width=3.0, strength=0.8):
        pts = [self.p(x, y, z0), self.p(x, y, z1)]
        self.c.glow_shape(pts, width * self.s / 52, colour, strength, kind="line",
                          width=width * self.s / 52)
        self.c.line(pts, width * 0.35 * self.s / 52, mix(colour, (1, 1, 1), 0.6), strength)

    def roof_rim(self, x, y, z, w, d, colour=TRIM, opacity=0.5):
        pts = [self.p(x, y, z), self.p(x + w, y, z), self.p(x + w, y + d, z), self.p(x, y + d, z)]
        self.c.line(pts + [pts[0]], 0.7 * self.s / 52, colour, opacity)

    def halo(self, x, y, z, r, colour, strength=0.5, back=False):
        """The near half (or with `back` the far half) of a flat glowing ring at height z."""
        pts = self.front_arc(x, y, z, r, back=back)
        self.c.glow_shape(pts, 1.6 * self.s / 52, colour, strength, kind="line",
                          width=1.2 * self.s / 52)
        self.c.line(pts, 0.8 * self.s / 52, mix(colour, (1, 1, 1), 0.4), 0.9)


# Buildings -------------------------------------------------------------------------------------

def metal_mine(b, col, t):
    b.pad(1.0)
    # ore heap
    b.frustum(0.45, 0.35, 0.12, 0.42, 0.32, 0.02, mul(col, 0.8), n=40)
    for i, (x, y) in enumerate(((0.35, 0.2), (0.55, 0.45), (0.5, 0.25))):
        b.c.ellipse(b.p(x, y, 0.2 + 0.05 * i), 1.5 * b.s / 52, 1.0 * b.s / 52, mul(col, 1.2))
    # processing hall
    b.box(-0.75, -0.1, 0.12, 0.75, 0.75, 0.55, col, top=mul(col, 1.05), sides=mul(col, 0.9))
    b.box(-0.7, -0.05, 0.67, 0.65, 0.65, 0.06, HULL)
    b.window_x(0.0, 0.05, 0.55, 0.35, 0.45, "ACCENT_WARM", 0.5)
    b.window_y(0.65, -0.65, -0.1, 0.35, 0.45, "ACCENT_WARM", 0.5)
    # drill tower (lattice)
    base = [(-0.55, -0.75), (-0.05, -0.75), (-0.05, -0.25), (-0.55, -0.25)]
    top = (-0.3, -0.5, 1.6)
    for x, y in base:
        b.seg((x, y, 0.12), top, 2.2, mul(col, 0.75))
    for k in (0.45, 0.8, 1.15):
        f = (k - 0.12) / (top[2] - 0.12)
        ring = [(x + (top[0] - x) * f, y + (top[1] - y) * f, k) for x, y in base]
        for i in range(4):
            b.seg(ring[i], ring[(i + 1) % 4], 1.3, mul(col, 0.95))
        b.seg(ring[0], ring[2], 0.9, mul(col, 0.7))
    b.box(-0.42, -0.62, 1.25, 0.24, 0.24, 0.28, STEEL, top=TRIM)
    b.pole(-0.3, -0.5, 1.53, 1.85, 1.2, TRIM)
    b.light(-0.3, -0.5, 1.87, "DANGER", 1.8)
    # conveyor to the heap
    b.seg((0.0, 0.3, 0.5), (0.4, 0.35, 0.42), 3.0, STEEL)
    b.seg((0.0, 0.3, 0.55), (0.4, 0.35, 0.47), 1.0, "ACCENT_WARM", 0.7)


def crystal_mine(b, col, t):
    b.pad(1.0, rim="CRYSTAL")
    # glowing pit
    b.c.ellipse(b.p(0.15, 0.15, 0.125), 0.62 * b.s * 1.22, 0.62 * b.s * 0.7, "#0d2233")
    b.c.glow(b.p(0.15, 0.15, 0.2), 0.45 * b.s, "CRYSTAL", 0.35 + 0.25 * pulse(t, 3))
    shards = [(0.0, 0.05, 0.95, 0.17, -0.12), (0.35, 0.05, 0.7, 0.14, 0.25),
              (0.05, 0.4, 0.6, 0.13, -0.3), (0.4, 0.4, 0.85, 0.15, 0.1),
              (0.25, -0.2, 0.5, 0.11, 0.35), (-0.2, 0.3, 0.45, 0.1, -0.4)]
    for i, (x, y, h, r, lean) in enumerate(shards):
        glow = pulse(t, 3, i / len(shards))
        base = b.p(x, y, 0.12)
        tip = (base[0] + lean * b.s * 0.5, base[1] - h * b.s)
        w = r * b.s
        left = [(base[0] - w, base[1]), (tip[0] - w * 0.35, tip[1] + w * 0.9), tip,
                (base[0], base[1] + w * 0.3)]
        right = [(base[0], base[1] + w * 0.3), tip, (tip[0] + w * 0.35, tip[1] + w * 0.9),
                 (base[0] + w, base[1])]
        b.c.glow_shape(left + right, 3.0 * b.s / 52, "CRYSTAL", 0.25 + 0.35 * glow)
        b.c.polygon(left, None, grad=(tip, base, mix(col, (1, 1, 1), 0.55), mul(col, 0.8)))
        b.c.polygon(right, None, grad=(tip, base, mix(col, (1, 1, 1), 0.2), mul(col, 0.45)))
        b.c.line([tip, (base[0], base[1] + w * 0.3)], 0.6 * b.s / 52, (0.9, 1, 1), 0.5 + 0.4 * glow)
    # drill rig with a turning arm
    b.box(-0.8, -0.75, 0.12, 0.55, 0.5, 0.45, HULL, top=STEEL)
    b.window_x(-0.25, -0.65, -0.35, 0.3, 0.4, "CRYSTAL", 0.6)
    hub = (-0.52, -0.5, 0.95)
    b.pole(-0.52, -0.5, 0.57, 0.95, 3.2, STEEL)
    angle = 2 * math.pi * t
    arm = (hub[0] + 0.55 * math.cos(angle), hub[1] + 0.55 * math.sin(angle), 0.95)
    b.seg(hub, arm, 2.6, TRIM)
    b.seg(arm, (arm[0], arm[1], 0.45), 1.4, mul(col, 0.9))
    b.light(arm[0], arm[1], 0.45, "CRYSTAL", 1.8, 0.8)
    b.light(*hub, "ACCENT", 1.4)


def deuterium_synth(b, col, t):
    b.pad(1.0, rim="DEUTERIUM")
    for i, (x, y) in enumerate(((-0.45, 0.25), (0.3, -0.45))):
        b.frustum(x, y, 0.12, 1.05, 0.3, 0.3, mul(col, 0.55), top=STEEL)
        b.dome(x, y, 1.05, 0.3, mul(col, 0.6), rings=6)
        for k, z in enumerate((0.35, 0.6, 0.85)):
            glow = pulse(t, 2, 0.33 * k + 0.5 * i)
            front = b.front_arc(x, y, z, 0.305)
            b.c.glow_shape(front, 1.5 * b.s / 52, "DEUTERIUM", 0.3 + 0.5 * glow, kind="line",
                           width=1.5 * b.s / 52)
            b.c.line(front, 1.2 * b.s / 52, mix("DEUTERIUM", (1, 1, 1), 0.3 * glow), 0.9)
    # central reactor column with a turning ring
    b.frustum(0.15, 0.2, 0.12, 0.5, 0.42, 0.32, HULL, top=STEEL)
    b.frustum(0.15, 0.2, 0.5, 1.55, 0.16, 0.12, STEEL, top=TRIM)
    b.c.glow(b.p(0.15, 0.2, 1.1), 0.35 * b.s, "DEUTERIUM", 0.25 + 0.2 * pulse(t, 4))
    spin = 2 * math.pi * t
    for k in range(3):
        a = spin + 2 * math.pi * k / 3
        p = (0.15 + 0.34 * math.cos(a), 0.2 + 0.34 * math.sin(a), 1.05)
        b.seg((0.15, 0.2, 1.05), p, 1.4, TRIM, 0.9)
        b.light(*p, "DEUTERIUM", 1.6, 0.9)
    b.halo(0.15, 0.2, 1.05, 0.34, "DEUTERIUM", 0.3, back=True)
    b.halo(0.15, 0.2, 1.05, 0.34, "DEUTERIUM", 0.4)
    b.light(0.15, 0.2, 1.6, "DEUTERIUM", 2.2)
    # pipes
    b.seg((-0.45, 0.25, 0.3), (0.15, 0.2, 0.3), 2.4, STEEL)
    b.seg((0.3, -0.45, 0.3), (0.15, 0.2, 0.3), 2.4, STEEL)


def solar_plant(b, col, t):
    b.pad(1.05, rim="ENERGY")
    sweep = t % 1.0
    panels = [(-0.75, -0.75), (-0.75, -0.05), (0.05, -0.75), (0.3, 0.05), (-0.4, 0.45),
              (0.35, 0.55)]
    for i, (x, y) in enumerate(panels):
        w, d = 0.55, 0.42
        z0, z1 = 0.3, 0.55
        b.pole(x + w / 2, y + d / 2, 0.12, 0.42, 2.0, STEEL)
        pts3 = [(x, y, z1), (x + w, y, z1), (x + w, y + d, z0), (x, y + d, z0)]
        pts = [b.p(*q) for q in pts3]
        b.c.polygon(pts, None, grad=(pts[0], pts[2], "#27407a", "#101e40"))
        # cells
        for k in range(1, 4):
            f = k / 4
            a = (x + w * f, y, z1)
            c = (x + w * f, y + d, z0)
            b.seg(a, c, 0.5, "#4e6fb0", 0.8)
        mid_a = (x, y + d / 2, (z0 + z1) / 2)
        mid_b = (x + w, y + d / 2, (z0 + z1) / 2)
        b.seg(mid_a, mid_b, 0.5, "#4e6fb0", 0.8)
        b.c.line(pts + [pts[0]], 0.9 * b.s / 52, col, 0.8)
        # sheen sweeping across the field
        phase = (sweep - (x + y + 1.5) / 3.0) % 1.0
        shine = max(0.0, 1.0 - abs(phase - 0.5) * 6)
        if shine > 0:
            b.c.polygon(pts, (1.0, 0.95, 0.75), 0.35 * shine)
    # collector tower
    b.frustum(0.0, 0.0, 0.12, 1.45, 0.2, 0.1, STEEL, top=TRIM)
    b.frustum(0.0, 0.0, 1.45, 1.62, 0.22, 0.22, HULL, top=col)
    glow = 0.6 + 0.4 * pulse(t, 2)
    b.c.glow(b.p(0, 0, 1.58), 0.42 * b.s, "ENERGY", 0.55 * glow)
    b.light(0, 0, 1.6, "ENERGY", 3.2, glow)


def metal_storage(b, col, t):
    b.pad(1.0, rim="METAL")
    b.box(-0.7, -0.6, 0.12, 1.35, 1.15, 0.6, col, top=mul(col, 1.15), sides=mul(col, 0.95))
    # ribbed vaulted roof
    for i in range(7):
        y = -0.6 + i * 1.15 / 7
        b.box(-0.7, y + 0.02, 0.72, 1.35, 1.15 / 7 - 0.04, 0.1 + 0.05 * math.sin(math.pi * (i + 0.5) / 7),
              mul(col, 1.1), top=mul(col, 1.3))
    b.window_x(0.65, -0.45, 0.35, 0.2, 0.48, "#1b2434", 0.0)
    for k in range(4):
        b.seg((0.65, -0.45 + 0.2 * k + 0.1, 0.2), (0.65, -0.45 + 0.2 * k + 0.1, 0.48), 0.8, STEEL)
    b.window_y(0.55, -0.55, 0.45, 0.58, 0.64, "ACCENT", 0.5)
    # crates in front
    for x, y, c in ((0.7, 0.6, "#8a7a5a"), (0.45, 0.7, STEEL), (0.72, 0.35, HULL)):
        b.box(x - 0.1, y - 0.1, 0.12, 0.2, 0.2, 0.18, c, top=mul(c, 1.2))
    b.light(0.65, -0.5, 0.68, "ACCENT_WARM", 1.4)
    b.light(-0.65, 0.55, 0.68, "ACCENT_WARM", 1.4)


def crystal_storage(b, col, t):
    b.pad(1.0, rim="CRYSTAL")
    b.frustum(0.0, 0.0, 0.12, 0.35, 0.78, 0.72, HULL, top=STEEL, n=6)
    b.frustum(0.0, 0.0, 0.35, 1.05, 0.62, 0.55, mul(col, 0.8), top=mul(col, 1.2), n=6)
    b.frustum(0.0, 0.0, 1.05, 1.45, 0.55, 0.05, mix(col, (1, 1, 1), 0.3), n=6)
    b.c.glow(b.p(0, 0, 1.0), 0.55 * b.s, "CRYSTAL", 0.3)
    for z in (0.5, 0.75):
        b.halo(0, 0, z, 0.6, "CRYSTAL", 0.35)
    b.light(0, 0, 1.5, "CRYSTAL", 2.4)


def deuterium_tank(b, col, t):
    b.pad(1.0, rim="DEUTERIUM")
    for x, y in ((-0.4, -0.4), (0.4, -0.4), (-0.4, 0.4), (0.4, 0.4)):
        b.pole(x * 0.9, y * 0.9, 0.12, 0.55, 3.0, STEEL)
    b.frustum(0, 0, 0.45, 0.75, 0.5, 0.68, mul(col, 0.7), cap=False)
    b.dome(0, 0, 0.75, 0.68, col, rings=10, glass=True)
    # lower half of the sphere seen from below the equator
    b.halo(0, 0, 0.75, 0.69, "DEUTERIUM", 0.45)
    b.seg((0.0, 0.68, 0.75), (0.0, 0.9, 0.12), 2.2, STEEL)
    b.light(0, 0, 1.45, "DEUTERIUM", 2.0)
    b.box(0.5, 0.45, 0.12, 0.35, 0.3, 0.25, HULL, top=STEEL)
    b.window_x(0.85, 0.5, 0.7, 0.2, 0.3, "DEUTERIUM", 0.6)


def robotics_factory(b, col, t):
    b.pad(1.05, rim="ACCENT_WARM")
    b.box(-0.8, -0.55, 0.12, 1.35, 1.25, 0.55, HULL, top=STEEL, sides=mul(HULL, 1.1))
    # saw-tooth roof in the building colour
    for i in range(4):
        x = -0.8 + i * 1.35 / 4
        w = 1.35 / 4
        a = [(x, -0.55, 0.67), (x, 0.7, 0.67), (x + w, 0.7, 0.9), (x + w, -0.55, 0.9)]
        b.face(a, col, (-0.5, 0, 1))
        glass = [(x + w, -0.55, 0.67), (x + w, 0.7, 0.67), (x + w, 0.7, 0.9), (x + w, -0.55, 0.9)]
        b.face(glass, "#3a5570", (1, 0, 0))
        b.c.glow_shape([b.p(*q) for q in glass], 1.0 * b.s / 52, "ACCENT_WARM",
                       0.25 + 0.25 * pulse(t, 2, i / 4))
    for k in range(4):
        on = pulse(t, 4, k / 4) > 0.5
        b.window_y(0.7, -0.7 + k * 0.32, -0.5 + k * 0.32, 0.25, 0.45, "ACCENT_WARM",
                   0.7 if on else 0.35)
    b.window_x(0.55, -0.35, 0.25, 0.14, 0.5, "#141c2a", 0.0)
    # robot arm on the roof, swinging
    swing = math.sin(2 * math.pi * t) * 0.9
    base = (-0.1, 0.05, 0.9)
    b.frustum(base[0], base[1], 0.9, 1.0, 0.16, 0.13, STEEL, top=TRIM)
    elbow = (base[0] + 0.45 * math.cos(swing + 0.6), base[1] + 0.45 * math.sin(swing + 0.6), 1.45)
    hand = (elbow[0] + 0.4 * math.cos(swing * 1.6 - 0.4), elbow[1] + 0.4 * math.sin(swing * 1.6 - 0.4), 1.15)
    b.seg((base[0], base[1], 1.0), elbow, 4.0, col)
    b.seg(elbow, hand, 3.0, mul(col, 1.15))
    b.light(*elbow, "ACCENT_WARM", 1.2, 0.9)
    spark = pulse(t, 6)
    b.light(*hand, "ENERGY", 1.8 + 1.2 * spark, 0.6 + 0.4 * spark)


def shipyard(b, col, t):
    b.pad(1.1, rim=col)
    # slipway with the hull being built
    b.box(-0.55, -0.85, 0.12, 1.1, 1.7, 0.08, HULL, top=mul(STEEL, 0.8))
    for k in range(6):
        y = -0.75 + k * 0.3
        b.seg((-0.5, y, 0.21), (0.5, y, 0.21), 1.0, "ACCENT", 0.35)
    hull = [(0.0, -0.8, 0.3), (0.3, -0.2, 0.3), (0.28, 0.6, 0.3), (-0.28, 0.6, 0.3), (-0.3, -0.2, 0.3)]
    deck = [(x * 0.8, y, 0.55) for x, y, _ in hull]
    for i in range(len(hull)):
        a, c = hull[i], hull[(i + 1) % len(hull)]
        nx, ny = (a[0] + c[0]) / 2, (a[1] + c[1]) / 2
        if nx + ny < -0.05:
            continue
        b.face([a, c, deck[(i + 1) % len(hull)], deck[i]], "#7d8aa6", (nx, ny, 0.3))
    b.c.polygon([b.p(*q) for q in deck], None,
                grad=(b.p(0, -0.8, 0.55), b.p(0, 0.6, 0.55), "#c6d2e6", "#8391ad"))
    b.box(-0.12, 0.15, 0.55, 0.24, 0.3, 0.22, mul(col, 0.9), top=col)
    b.light(0, -0.7, 0.58, "ACCENT", 1.2)
    # gantry crane riding along the slipway
    pos = -0.55 + 1.0 * (0.5 - 0.5 * math.cos(2 * math.pi * t))
    for x in (-0.72, 0.72):
        b.box(x - 0.06, pos - 0.06, 0.12, 0.12, 0.12, 1.35, STEEL, top=TRIM)
    b.box(-0.78, pos - 0.08, 1.35, 1.56, 0.16, 0.14, col, top=mul(col, 1.2))
    trolley = 0.45 * math.sin(4 * math.pi * t)
    b.box(trolley - 0.1, pos - 0.1, 1.25, 0.2, 0.2, 0.1, HULL, top=STEEL)
    b.seg((trolley, pos, 1.25), (trolley, pos, 0.75), 0.8, TRIM)
    weld = pulse(t, 8)
    b.light(trolley, pos, 0.72, "ENERGY", 1.5 + 2.0 * weld, 0.5 + 0.5 * weld)
    for x in (-0.72, 0.72):
        b.light(x, pos, 1.52, "DANGER", 1.3, 0.5 + 0.5 * pulse(t, 3, x))
    # control tower
    b.box(0.65, 0.55, 0.12, 0.3, 0.3, 0.75, HULL, top=STEEL)
    b.window_x(0.95, 0.6, 0.8, 0.6, 0.75, col, 0.7)
    b.window_y(0.85, 0.7, 0.9, 0.6, 0.75, col, 0.7)


def research_lab(b, col, t):
    b.pad(1.0, rim=col)
    b.frustum(0.0, 0.0, 0.12, 0.4, 0.78, 0.74, HULL, top=STEEL)
    for k in range(10):
        a = 2 * math.pi * k / 10
        if math.cos(a - math.pi / 4) > 0.1:
            p = (0.765 * math.cos(a), 0.765 * math.sin(a))
            b.seg((p[0], p[1], 0.2), (p[0], p[1], 0.32), 2.0, col, 0.9)
    b.dome(0, 0, 0.4, 0.66, mix(col, "#182040", 0.25), glass=True)
    b.halo(0, 0, 0.42, 0.67, col, 0.5)
    b.c.glow(b.p(0, 0, 0.8), 0.4 * b.s, col, 0.25)
    # antenna mast with dish
    b.pole(0.5, -0.55, 0.12, 1.55, 2.0, TRIM)
    b.c.ellipse(b.p(0.5, -0.55, 1.35), 0.22 * b.s, 0.12 * b.s, STEEL)
    b.c.ellipse(b.p(0.5, -0.55, 1.37), 0.17 * b.s, 0.08 * b.s, mul(TRIM, 0.9))
    b.light(0.5, -0.55, 1.6, "ACCENT", 1.8)
    b.box(-0.95, 0.3, 0.12, 0.35, 0.45, 0.3, HULL, top=STEEL)
    b.window_x(-0.6, 0.4, 0.65, 0.2, 0.3, "ACCENT", 0.6)


def nanite_factory(b, col, t):
    b.pad(1.0, rim=col)
    b.frustum(0, 0, 0.12, 0.75, 0.8, 0.7, HULL, top=STEEL, n=6)
    b.frustum(0, 0, 0.75, 0.85, 0.7, 0.55, STEEL, top=mul(HULL, 1.3), n=6)
    for k in range(6):
        a = 2 * math.pi * (k + 0.5) / 6
        if math.cos(a - math.pi / 4) > 0.2:
            x, y = 0.72 * math.cos(a), 0.72 * math.sin(a)
            b.seg((x, y, 0.25), (x, y, 0.65), 3.0, col, 0.8)
            b.c.glow_shape([b.p(x, y, 0.25), b.p(x, y, 0.65)], 2.0 * b.s / 52, col, 0.4,
                           kind="line", width=2.0)
    # the glowing core in a glass cylinder
    b.frustum(0, 0, 0.85, 1.45, 0.28, 0.28, mix(col, "#301018", 0.5), top=mix(col, (1, 1, 1), 0.3))
    b.c.glow(b.p(0, 0, 1.15), 0.45 * b.s, col, 0.5)
    for k in range(5):
        a = 2 * math.pi * (k / 5)
        b.light(0.45 * math.cos(a), 0.45 * math.sin(a), 1.0 + 0.1 * k, col, 1.0, 0.8)
    b.light(0, 0, 1.5, col, 2.4)


def geo_power(b, col, t):
    b.pad(1.05, rim="ACCENT_WARM")
    # cooling tower: a waisted shell
    profile = [(0.12, 0.62), (0.55, 0.48), (1.0, 0.4), (1.35, 0.46)]
    for (z0, r0), (z1, r1) in zip(profile, profile[1:]):
        b.frustum(-0.2, -0.2, z0, z1, r0, r1, "#8d96a8", cap=False)
    b.c.polygon(b.ring(-0.2, -0.2, 1.35, 0.46), "#1a1412")
    b.c.glow(b.p(-0.2, -0.2, 1.4), 0.3 * b.s, col, 0.5)
    # vent with lava glow
    b.c.ellipse(b.p(0.55, 0.5, 0.13), 0.3 * b.s, 0.17 * b.s, "#2a120a")
    b.c.glow(b.p(0.55, 0.5, 0.15), 0.22 * b.s, col, 0.9)
    b.c.ellipse(b.p(0.55, 0.5, 0.13), 0.16 * b.s, 0.09 * b.s, "#ffb060")
    b.box(0.45, -0.8, 0.12, 0.4, 0.45, 0.4, HULL, top=STEEL)
    b.window_x(0.85, -0.7, -0.45, 0.25, 0.4, "ACCENT_WARM", 0.6)
    b.seg((0.55, 0.5, 0.35), (0.6, -0.5, 0.35), 3.0, STEEL)
    b.seg((0.55, 0.5, 0.15), (0.55, 0.5, 0.35), 3.0, STEEL)


def recycling_plant(b, col, t):
    b.pad(1.0, rim="OK")
    b.box(-0.75, -0.7, 0.12, 0.8, 0.9, 0.5, col, top=mul(col, 1.1), sides=mul(col, 0.85))
    b.window_x(0.05, -0.55, -0.05, 0.3, 0.42, "OK", 0.5)
    # funnel hopper
    b.frustum(0.45, 0.35, 0.12, 0.45, 0.12, 0.12, STEEL)
    b.frustum(0.45, 0.35, 0.45, 0.95, 0.12, 0.42, "#6e7b8f", top="#20262e")
    b.c.polygon(b.ring(0.45, 0.35, 0.95, 0.36), "#2e3a2a")
    # arrows of the recycling loop on the roof
    for k in range(3):
        a = 2 * math.pi * k / 3
        p0 = (-0.35 + 0.28 * math.cos(a), -0.25 + 0.28 * math.sin(a), 0.63)
        p1 = (-0.35 + 0.28 * math.cos(a + 1.6), -0.25 + 0.28 * math.sin(a + 1.6), 0.63)
        b.seg(p0, p1, 2.2, "OK", 0.9)
    b.seg((0.05, 0.0, 0.45), (0.4, 0.3, 0.95), 3.0, STEEL)
    b.light(0.45, 0.35, 1.0, "OK", 1.5)


def industrial_complex(b, col, t):
    b.pad(1.1, rim="ACCENT_WARM")
    b.box(-0.85, -0.2, 0.12, 1.0, 1.0, 0.5, HULL, top=STEEL)
    b.box(-0.25, -0.85, 0.12, 0.95, 0.6, 0.75, mul(col, 0.8), top=col, sides=mul(col, 0.75))
    furnace = 0.5 + 0.5 * pulse(t, 2)
    for k in range(3):
        b.window_y(0.8, -0.75 + k * 0.3, -0.55 + k * 0.3, 0.22, 0.42, "ACCENT_WARM",
                   0.35 + 0.45 * furnace)
    b.window_x(0.7, -0.75, -0.35, 0.35, 0.6, "ENERGY", 0.3 + 0.5 * furnace)
    # smokestacks with rising smoke
    for i, (x, y, h) in enumerate(((-0.6, 0.0, 1.3), (-0.3, 0.05, 1.15), (0.45, -0.6, 1.45))):
        b.frustum(x, y, 0.5 if i < 2 else 0.87, h, 0.11, 0.09, "#8b93a3", top="#222222")
        for k in range(2):
            b.seg((x, y, h - 0.12 - 0.12 * k), (x, y, h - 0.12 - 0.12 * k), 0.1, "DANGER")
        b.light(x, y, h - 0.1, "DANGER", 1.0, 0.5 + 0.5 * pulse(t, 3, i / 3))
        for k in range(3):
            age = (t * 3 + k / 3 + i * 0.21) % 1.0
            px = b.p(x + 0.1 * age, y - 0.05 * age, h + 0.1 + 0.6 * age)
            r = (0.08 + 0.18 * age) * b.s
            b.c.ellipse(px, r, r * 0.8, (0.75, 0.72, 0.7), 0.35 * min(1.0, age * 6) * (1 - age))
    # conveyor between the halls with moving cargo
    b.seg((0.15, -0.05, 0.6), (0.7, 0.65, 0.3), 3.0, STEEL)
    for k in range(3):
        f = (t * 3 + k / 3) % 1.0
        p = (0.15 + 0.55 * f, -0.05 + 0.7 * f, 0.64 - 0.3 * f)
        b.light(*p, "ACCENT_WARM", 1.0, 0.8 * min(1.0, f * 8, (1 - f) * 8))


def wind_power(b, col, t):
    b.pad(0.85, rim="ACCENT")
    b.box(0.2, 0.2, 0.12, 0.4, 0.4, 0.3, HULL, top=STEEL)
    b.window_x(0.6, 0.3, 0.5, 0.2, 0.32, "ACCENT", 0.5)
    b.frustum(-0.15, -0.15, 0.12, 1.35, 0.11, 0.05, col)
    hub = b.p(-0.15, -0.15, 1.4)
    b.c.ellipse(hub, 0.12 * b.s, 0.09 * b.s, TRIM)
    spin = 2 * math.pi * t / 3
    for k in range(3):
        a = spin + 2 * math.pi * k / 3 + 0.3
        tip = (hub[0] + math.cos(a) * 0.72 * b.s * 0.8, hub[1] + math.sin(a) * 0.72 * b.s)
        side = (-math.sin(a) * 0.07 * b.s, math.cos(a) * 0.07 * b.s)
        blade = [(hub[0] + side[0], hub[1] + side[1]), tip, (hub[0] - side[0] * 0.4, hub[1] - side[1] * 0.4)]
        b.c.polygon(blade, None, grad=(hub, tip, "#f2f8ff", "#a9bbd4"))
    b.c.ellipse(hub, 0.07 * b.s, 0.07 * b.s, STEEL)
    b.light(-0.15, -0.15, 1.5, "DANGER", 1.4)


def university(b, col, t):
    b.pad(1.05, rim=col)
    b.box(-0.8, -0.6, 0.12, 1.5, 1.25, 0.12, TRIM, top=mul(TRIM, 1.05))
    b.box(-0.7, -0.5, 0.24, 1.3, 1.05, 0.5, mix(col, "#ffffff", 0.35), top=mix(col, (1, 1, 1), 0.5))
    for k in range(6):
        y = -0.42 + k * 0.18
        b.pole(0.65, y, 0.24, 0.74, 3.0, "#eef3ff")
    for k in range(5):
        x = -0.6 + k * 0.26
        b.pole(x, 0.6, 0.24, 0.74, 3.0, "#eef3ff")
    b.box(-0.72, -0.52, 0.74, 1.34, 1.09, 0.08, mul(col, 0.9), top=col)
    b.frustum(-0.05, 0.02, 0.82, 0.95, 0.38, 0.38, mul(col, 0.9), top=col)
    b.dome(-0.05, 0.02, 0.95, 0.36, col, rings=8, glass=True)
    b.light(-0.05, 0.02, 1.35, "ACCENT", 1.6)
    b.window_x(0.6, -0.35, 0.35, 0.35, 0.6, "ACCENT", 0.35)


def terraformer(b, col, t):
    b.pad(1.0, rim=col)
    b.frustum(0, 0, 0.12, 0.45, 0.7, 0.5, HULL, top=STEEL, n=8)
    rings = [(0.8, 0.55), (1.1, 0.45), (1.4, 0.35)]
    for z, r in rings:
        b.halo(0, 0, z, r, col, 0.3, back=True)
    b.frustum(0, 0, 0.45, 1.6, 0.22, 0.12, STEEL, top=TRIM)
    for z, r in rings:
        b.halo(0, 0, z, r, col, 0.45)
    b.beam(0, 0, 1.6, 2.2, col, 3.5, 0.7)
    b.light(0, 0, 1.65, col, 2.8)
    for a in (0.3, 2.4, 4.5):
        x, y = 0.62 * math.cos(a), 0.62 * math.sin(a)
        b.frustum(x, y, 0.12, 0.35, 0.12, 0.1, STEEL, top=col)


def senate(b, col, t):
    b.pad(1.1, rim=col)
    for k, (r, h) in enumerate(((0.85, 0.25), (0.65, 0.25), (0.45, 0.25))):
        z = 0.12 + 0.25 * k
        b.box(-r, -r, z, 2 * r, 2 * r, h, mul(col, 0.85 - 0.05 * k), top=mix(col, (1, 1, 1), 0.25),
              sides=mul(col, 0.8))
        b.roof_rim(-r, -r, z + h, 2 * r, 2 * r, (1, 0.95, 0.8), 0.5)
    b.window_y(0.45, -0.3, 0.3, 0.7, 0.82, "ACCENT_WARM", 0.5)
    b.window_x(0.45, -0.3, 0.3, 0.7, 0.82, "ACCENT_WARM", 0.5)
    b.dome(0, 0, 0.87, 0.3, mix(col, (1, 1, 1), 0.2), rings=8, glass=True)
    b.pole(0, 0, 1.15, 1.75, 2.0, "#fff1c0")
    b.light(0, 0, 1.78, "ACCENT_WARM", 2.2)
    for x, y in ((-0.8, 0.8), (0.8, -0.8), (0.8, 0.8)):
        b.pole(x, y, 0.12, 0.65, 1.4, TRIM)
        b.light(x, y, 0.68, "ACCENT_WARM", 1.2, 0.8)


def trade_office(b, col, t):
    b.pad(1.05, rim=col)
    b.box(-0.7, -0.7, 0.12, 1.1, 1.0, 0.55, HULL, top=STEEL)
    b.window_x(0.4, -0.6, 0.2, 0.3, 0.52, col, 0.5)
    b.window_y(0.3, -0.6, 0.3, 0.3, 0.52, col, 0.5)
    # awning over the market stalls
    awning = [(0.4, -0.5, 0.45), (0.85, -0.5, 0.3), (0.85, 0.6, 0.3), (0.4, 0.6, 0.45)]
    b.face(awning, col, (0.4, 0, 1))
    for k in range(4):
        y = -0.45 + k * 0.33
        b.pole(0.82, y, 0.12, 0.3, 1.4, TRIM)
    # emblem: a ring like a coin on the roof
    b.pole(-0.15, -0.2, 0.67, 1.1, 2.4, TRIM)
    centre = b.p(-0.15, -0.2, 1.35)
    r = 0.32 * b.s
    b.c.glow(centre, r * 0.9, col, 0.4)
    b.c.ellipse(centre, r, r, mul(col, 0.9))
    b.c.ellipse(centre, r * 0.72, r * 0.72, "#3a2a10")
    b.c.ellipse(centre, r * 0.45, r * 0.45, col)
    b.light(0.85, 0.6, 0.35, "ACCENT", 1.2)


BUILDINGS = {
    "metal_mine": metal_mine, "crystal_mine": crystal_mine, "deuterium_synth": deuterium_synth,
    "solar_plant": solar_plant, "geo_power": geo_power, "recycling_plant": recycling_plant,
    "robotics_factory": robotics_factory, "nanite_factory": nanite_factory,
    "industrial_complex": industrial_complex, "wind_power": wind_power,
    "research_lab": research_lab, "university": university, "metal_storage": metal_storage,
    "crystal_storage": crystal_storage, "deuterium_tank": deuterium_tank,
    "terraformer": terraformer, "senate": senate, "trade_office": trade_office,
    "shipyard": shipyard,
}

LIVE = ["shipyard", "robotics_factory", "industrial_complex", "solar_plant", "deuterium_synth",
        "crystal_mine"]


# Looks by tier: 0 the plain building, 1 ("_t2") with an annex on a wider plate, 2 ("_t3") with a
# beacon tower and a lit ring as well.
TIERS = 3


def tier_back(b, col, tier):
    """What a grown building adds behind itself: drawn before the building's own pad."""
    if tier < 1:
        return
    b.pad(1.38, rim_opacity=0.35, lights=False)
    b.box(-1.32, -0.78, 0.12, 0.46, 0.46, 0.5, mul(col, 0.75), top=mul(col, 0.95), sides=HULL)
    b.window_x(-0.86, -0.7, -0.4, 0.3, 0.4, "ACCENT", 0.5)
    b.pole(-1.1, -0.55, 0.62, 1.05, 1.3, TRIM)
    b.light(-1.1, -0.55, 1.08, "ACCENT_WARM", 1.5)
    if tier < 2:
        return
    b.box(-0.8, -1.34, 0.12, 0.4, 0.4, 0.85, STEEL, top=mul(col, 1.1), sides=HULL)
    b.window_y(-0.94, -0.75, -0.45, 0.4, 0.5, "ACCENT", 0.6)
    b.window_y(-0.94, -0.75, -0.45, 0.65, 0.75, "ACCENT", 0.6)
    b.pole(-0.6, -1.14, 0.97, 1.3, 1.4, TRIM)
    b.light(-0.6, -1.14, 1.33, "DANGER", 2.0)


def tier_front(b, col, tier):
    """Lights a grown building adds in front of itself."""
    if tier < 2:
        return
    b.halo(0, 0, 0.14, 1.24, col, 0.55)
    for x, y in ((1.05, 0.35), (0.35, 1.05)):
        b.light(x, y, 0.2, "ACCENT", 1.3)


def draw(key, size, t=0.0, ss=4, tier=0):
    canvas = Canvas(size, size, ss)
    b = B(canvas, (size * 0.5, size * FOOT), size * SCALE / 256.0)
    col = rgb(COLOURS[key])
    tier_back(b, col, tier)
    BUILDINGS[key](b, col, t)
    tier_front(b, col, tier)
    image = canvas.image()
    left, top, right, bottom = image.getchannel("A").point(lambda a: 255 if a > 8 else 0).getbbox()
    if top < 1 or left < 1 or right > size - 1 or bottom > size - 1:
        raise ValueError("%s reaches the edge of its picture: %s" % (key, (left, top, right, bottom)))
    return image


def glow(image, radius):
    """The lit parts of a building picture (windows, lamps, beams) blurred into a glow picture
    for additive drawing: bright, saturated pixels keep their colour, the rest goes dark."""
    import numpy as np
    from PIL import Image, ImageFilter

    a = np.asarray(image.convert("RGBA"), np.float32) / 255.0
    colour, alpha = a[..., :3], a[..., 3]
    bright = colour.max(axis=2)
    spread = bright - colour.min(axis=2)
    weight = np.clip((bright - 0.72) / 0.2, 0, 1) * np.clip(0.35 + spread * 1.5, 0, 1) * alpha
    lit = np.dstack([colour * weight[..., None], weight])
    picture = Image.fromarray((lit * 255).astype(np.uint8), "RGBA")
    blurred = picture.filter(ImageFilter.GaussianBlur(radius))
    # Keep the crisp core over its blur, so that small lamps stay visible.
    return Image.alpha_composite(blurred, picture.point(lambda v: v * 0.6))
