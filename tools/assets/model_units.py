"""Ships and defences, at the sizes the battle shows them.

Ships point their nose along -z and are exactly their nominal length long in z; their engines glow
in `glow_blue` at the stern, running lights in `glow_cyan`, windows in `glass_blue`, and the hull
carries `paint_blue` and `paint_steelblue`, so the battle can repaint both fleets. Defences stand on
a rock base exactly their nominal length wide; guns turn on a `turn_turret_*` node and fire along +z.
"""
import math

import numpy as np

from mesh_kit import Model, ring_points

# Nominal lengths of the battle's unit table, and the hull family of each ship.
SHIPS = {
    "light_fighter": (8.0, "fighter"), "heavy_fighter": (10.0, "fighter"), "storm_drone": (5.0, "drone"),
    "cruiser": (16.0, "line"), "battleship": (24.0, "line"), "battlecruiser": (24.0, "line"),
    "bomber": (22.0, "bomber"), "destroyer": (28.0, "line"), "mothership": (48.0, "line"),
    "carrier": (26.0, "carrier"), "small_cargo": (10.0, "cargo"), "large_cargo": (16.0, "cargo"),
    "heavy_cargo": (26.0, "cargo"), "recycler": (16.0, "recycler"), "mega_recycler": (32.0, "recycler"),
    "colony_ship": (20.0, "colony"), "espionage_probe": (4.0, "probe"), "long_range_probe": (6.0, "probe"),
    "solar_satellite": (4.5, "satellite"), "voyager": (20.0, "colony"),
}
DEFENSES = {
    "rocket_launcher": 4.8, "light_laser": 4.9, "heavy_laser": 6.0, "gauss_cannon": 6.9, "ion_cannon": 5.5,
    "plasma_turret": 6.5, "emp": 6.2, "tesla_coil": 6.3, "small_shield_dome": 5.7, "large_shield_dome": 7.7,
}


def _section(w, h, y=0.0, sides=8):
    ring = ring_points(1.0, sides, math.pi / sides)
    return [(float(x * w / 2), float(y + z * h / 2)) for x, z in ring]


def _hull(m, length, profile, material="paint_steelblue", y=0.0, sides=8):
    """A loft from nose (-z) to stern (+z): profile [(share of length, width, height), ...] with
    width and height as shares of the length."""
    sections = [(-length / 2 + t * length, _section(max(w * length, 0.02), max(h * length, 0.02), y, sides))
                for t, w, h in profile]
    m.loft(None, material, sections)


def _engines(m, length, xs, y, radius, depth):
    """Engine bells ending at the stern, each with a glowing nozzle."""
    z1 = length / 2
    for x in xs:
        m.cyl(None, "steel_dark", (x, y, z1 - depth), radius * 0.8, radius, depth, axis=(0, 0, 1), segs=10)
        m.cyl(None, "glow_blue", (x, y, z1 - 0.06 * depth), radius * 0.72, radius * 0.72, 0.06 * depth,
              axis=(0, 0, 1), segs=10)


def _wing(m, material, pts, y, thick):
    m.prism(None, material, pts, y - thick / 2, y + thick / 2)


def _window(m, centre, size):
    m.box(None, "glass_blue", centre, size)


def _turret(m, x, y, z, r):
    m.cyl(None, "steel_mid", (x, y, z), r, r * 0.8, r * 0.6, segs=8, far=False)
    m.cyl(None, "steel_dark", (x, y + r * 0.3, z), r * 0.18, r * 0.18, r * 2.2, axis=(0, 0, -1), segs=4,
          far=False)


# Line ships: hull width, turrets, engines, side sponsons, bow prongs, fins, a ring.
LINE = {
    "cruiser": dict(wide=1.0, guns=2, engines=2, sponson=0.7, prongs=False, fins=True, ring=False),
    "battleship": dict(wide=1.3, guns=4, engines=3, sponson=1.3, prongs=False, fins=False, ring=False),
    "battlecruiser": dict(wide=0.85, guns=3, engines=2, sponson=0.6, prongs=False, fins=True, ring=False),
    "destroyer": dict(wide=1.05, guns=3, engines=4, sponson=1.0, prongs=True, fins=False, ring=False),
    "mothership": dict(wide=1.2, guns=6, engines=5, sponson=1.2, prongs=False, fins=True, ring=True),
    "bomber": dict(wide=1.5, guns=2, engines=3, sponson=0.8, prongs=False, fins=True, ring=False),
}


def _line_ship(m, key, L):
    p = LINE[key]
    wide = p["wide"]
    nose = 0.25 if p["prongs"] else 0.15
    _hull(m, L, [(0, .02, .015), (nose, .08 * wide, .05), (.5, .15 * wide, .08), (.85, .18 * wide, .09),
                 (1, .17 * wide, .085)])
    _hull(m, L * 0.7, [(0, .02, .02), (.3, .08 * wide, .05), (1, .1 * wide, .06)], "paint_blue", y=0.035 * L)
    # bridge tower near the stern
    m.box(None, "steel_mid", (0, 0.09 * L, 0.24 * L), (0.06 * L * wide, 0.08 * L, 0.14 * L))
    m.box(None, "paint_steelblue", (0, 0.14 * L, 0.27 * L), (0.09 * L * wide, 0.02 * L, 0.08 * L))
    _window(m, (0, 0.115 * L, 0.168 * L), (0.05 * L * wide, 0.015 * L, 0.006 * L))
    s = p["sponson"]
    for sx in (-1, 1):
        m.box(None, "paint_steelblue", (sx * 0.09 * wide * L, -0.01 * L, 0.22 * L),
              (0.05 * L * s, 0.05 * L * s, 0.42 * L))
        m.box(None, "glow_cyan", (sx * (0.09 * wide * L + 0.026 * L * s), 0, 0.1 * L),
              (0.05, 0.01 * L, 0.1 * L), far=False)
        if p["fins"]:
            m.prism(None, "paint_blue", [(sx * 0.06 * wide * L, 0.3 * L), (sx * 0.2 * wide * L, 0.44 * L),
                                         (sx * 0.2 * wide * L, 0.49 * L), (sx * 0.06 * wide * L, 0.46 * L)],
                    -0.006 * L, 0.006 * L)
        if p["prongs"]:
            m.box(None, "paint_steelblue", (sx * 0.05 * L, -0.005 * L, -0.3 * L), (0.03 * L, 0.04 * L, 0.4 * L))
            m.box(None, "glow_cyan_dim", (sx * 0.05 * L, 0.016 * L, -0.45 * L), (0.02 * L, 0.004 * L, 0.08 * L),
                  far=False)
    for i in range(p["guns"]):
        row = i // 2 if p["guns"] > 3 else i
        x = (0.045 * L * wide * (1 if i % 2 else -1)) if p["guns"] > 3 else 0.0
        _turret(m, x, 0.05 * L, (-0.14 + 0.1 * row) * L, 0.022 * L)
    if key == "bomber":
        for sx in (-1, 1):
            m.cyl(None, "paint_dark", (sx * 0.13 * L, -0.05 * L, -0.1 * L), 0.03 * L, 0.03 * L, 0.35 * L,
                  axis=(0, 0, 1), segs=8)
    if p["ring"]:
        m.torus(None, "paint_blue", (0, 0, 0.05 * L), 0.14 * L, 0.014 * L, axis=(0, 0, 1), segs=24, sides=5, far=True)
        m.box(None, "glow_cyan_dim", (0, -0.046 * L, 0.1 * L), (0.2 * L, 0.01 * L, 0.4 * L), far=False)
        m.box(None, "steel_dark", (0, -0.05 * L, -0.05 * L), (0.12 * L, 0.04 * L, 0.2 * L))
    n = p["engines"]
    xs = [(i - (n - 1) / 2) * 0.05 * wide * L for i in range(n)]
    _engines(m, L, xs, 0.0, 0.028 * L * (1.3 if n == 2 else 1.0), 0.08 * L)


def ship(key):
    length, family = SHIPS[key]
    L = length
    m = Model(key, "ships")
    m.info.update(len=L)
    if family == "fighter":
        heavy = key == "heavy_fighter"
        _hull(m, L, [(0, .02, .02), (.18, .1, .08), (.55, .16, .11), (.9, .15, .1), (1, .13, .09)])
        span = (0.44 if heavy else 0.4) * L
        _wing(m, "paint_blue", [(0.05 * L, 0.05 * L), (span, 0.3 * L), (span, 0.42 * L), (0.05 * L, 0.4 * L)],
              0, 0.03 * L)
        _wing(m, "paint_blue", [(-0.05 * L, 0.05 * L), (-0.05 * L, 0.4 * L), (-span, 0.42 * L), (-span, 0.3 * L)],
              0, 0.03 * L)
        _window(m, (0, 0.05 * L, -0.18 * L), (0.07 * L, 0.04 * L, 0.14 * L))
        for sx in (-1, 1):
            m.box(None, "glow_cyan", (sx * span, 0, 0.36 * L), (0.04 * L, 0.04 * L, 0.1 * L), far=False)
            m.cyl(None, "steel_dark", (sx * 0.09 * L, -0.01 * L, 0.05 * L), 0.015 * L, 0.015 * L, 0.32 * L,
                  axis=(0, 0, -1), segs=4, far=False)
        if heavy:
            for sx in (-1, 1):
                m.cyl(None, "paint_steelblue", (sx * 0.3 * L, -0.03 * L, 0.0), 0.04 * L, 0.04 * L, 0.3 * L,
                      axis=(0, 0, 1), segs=6)
        _engines(m, L, (-0.045 * L, 0.045 * L) if heavy else (0.0,), 0.0, 0.05 * L, 0.12 * L)
    elif family == "drone":
        _hull(m, L, [(0, .05, .05), (.2, .26, .2), (.6, .32, .24), (1, .22, .18)])
        for sx in (-1, 1):
            _wing(m, "paint_blue", [(sx * 0.1 * L, 0.2 * L), (sx * 0.44 * L, 0.32 * L),
                                    (sx * 0.44 * L, 0.44 * L), (sx * 0.1 * L, 0.4 * L)], 0, 0.05 * L)
            m.box(None, "glow_cyan", (sx * 0.44 * L, 0, 0.38 * L), (0.05 * L, 0.05 * L, 0.1 * L), far=False)
        _window(m, (0, 0.1 * L, -0.22 * L), (0.12 * L, 0.06 * L, 0.16 * L))
        _engines(m, L, (0.0,), 0.0, 0.09 * L, 0.15 * L)
    elif family in ("line", "bomber"):
        _line_ship(m, key, L)
    elif family == "carrier":
        _hull(m, L, [(0, .05, .02), (.15, .2, .06), (1, .24, .08)])
        m.box(None, "deck", (0, 0.045 * L, 0.02 * L), (0.3 * L, 0.012 * L, 0.8 * L))
        m.box(None, "glow_cyan_dim", (0, 0.02 * L, -0.4 * L), (0.16 * L, 0.03 * L, 0.01 * L), far=False)
        for sx in (-1, 1):
            m.box(None, "paint_blue", (sx * 0.13 * L, 0.0, 0.1 * L), (0.04 * L, 0.06 * L, 0.5 * L))
            for k in range(3):
                m.box(None, "steel_dark", (sx * 0.1 * L, 0.054 * L, (-0.2 + 0.2 * k) * L),
                      (0.04 * L, 0.006 * L, 0.06 * L), far=False)
        m.box(None, "glow_cyan_dim", (0, 0.052 * L, -0.1 * L), (0.01 * L, 0.004 * L, 0.5 * L), far=False)
        m.box(None, "paint_blue", (0.11 * L, 0.1 * L, 0.2 * L), (0.05 * L, 0.1 * L, 0.14 * L))
        _window(m, (0.11 * L, 0.13 * L, 0.13 * L), (0.045 * L, 0.02 * L, 0.01 * L))
        for sx in (-1, 1):
            m.box(None, "glow_cyan", (sx * 0.15 * L, 0.05 * L, -0.38 * L), (0.02 * L, 0.01 * L, 0.03 * L),
                  far=False)
        _engines(m, L, (-0.08 * L, 0, 0.08 * L), 0.0, 0.028 * L, 0.06 * L)
    elif family in ("cargo", "recycler"):
        rec = family == "recycler"
        # containers per row, rows stacked, engines
        count, stack, engines = {"small_cargo": (2, 1, 1), "large_cargo": (3, 1, 2), "heavy_cargo": (4, 2, 3),
                                 "recycler": (3, 1, 2), "mega_recycler": (4, 2, 4)}[key]
        _hull(m, L, [(0, .04, .03), (.12, .14, .11), (.25, .16, .12), (1, .1, .08)], "paint_steelblue")
        _window(m, (0, 0.06 * L, -0.36 * L), (0.1 * L, 0.03 * L, 0.05 * L))
        side = 0.12 * L if stack == 1 else 0.085 * L
        for row in range(stack):
            y = 0.0 if stack == 1 else (row - 0.5) * side
            for i in range(count):
                z = (-0.16 + 0.48 * (i + 0.5) / count) * L
                for sx in (-1, 1):
                    m.box(None, "paint_blue" if (i + row + (sx > 0)) % 2 else "steel_mid",
                          (sx * (0.025 * L + side / 2), y, z), (side * 0.96, side * 0.96, 0.45 * L / count))
        if rec:
            scoops = (-1, 1) if key == "mega_recycler" else (0,)
            for sx in (-1, 1):
                m.box(None, "hazard", (sx * 0.12 * L, -0.02 * L, -0.36 * L), (0.04 * L, 0.06 * L, 0.26 * L))
            for sx in scoops:
                m.cyl(None, "steel_light", (sx * 0.06 * L, -0.06 * L, -0.3 * L), 0.03 * L, 0.08 * L, 0.12 * L,
                      axis=(0, 0, -1), segs=10)
        for sx in (-1, 1):
            m.box(None, "glow_cyan", (sx * 0.085 * L, 0.075 * L, -0.2 * L), (0.02 * L, 0.01 * L, 0.02 * L),
                  far=False)
        xs = [(i - (engines - 1) / 2) * 0.07 * L for i in range(engines)]
        _engines(m, L, xs, 0.0, 0.035 * L, 0.1 * L)
    elif family == "colony":
        voyager = key == "voyager"
        _hull(m, L, [(0, .04, .04), (.1, .1, .1), (.3, .08, .08), (.8, .08, .08), (1, .1, .1)])
        m.torus(None, "paint_blue", (0, 0, 0.0), 0.2 * L, 0.03 * L, axis=(0, 0, 1), segs=20, sides=5, far=True)
        for k in range(4):
            a = k * math.pi / 2 + math.pi / 4
            p = (math.cos(a) * 0.2 * L, math.sin(a) * 0.2 * L, 0)
            m.cyl(None, "steel_mid", (0, 0, 0), 0.012 * L, 0.012 * L, 0.2 * L, axis=p, segs=4, far=False)
        if voyager:
            m.cyl(None, "paint_white", (0, 0.1 * L, -0.15 * L), 0.02 * L, 0.14 * L, 0.06 * L, axis=(0, 1, -0.3),
                  segs=14)
        else:
            for zz in (-0.25, 0.2):
                m.sphere(None, "glass_dark", (0, 0.05 * L, zz * L), 0.06 * L, segs=10, rings=3, bottom=0.0)
        _window(m, (0, 0.04 * L, -0.4 * L), (0.05 * L, 0.02 * L, 0.04 * L))
        for sx in (-1, 1):
            m.box(None, "glow_cyan", (sx * 0.23 * L, 0, 0), (0.02 * L, 0.02 * L, 0.02 * L), far=False)
        _engines(m, L, (-0.035 * L, 0.035 * L), 0.0, 0.03 * L, 0.08 * L)
    elif family == "probe":
        far_probe = key == "long_range_probe"
        _hull(m, L, [(0, .04, .04), (.25, .28, .28), (.6, .3, .3), (1, .12, .12)], sides=10)
        m.box(None, "paint_blue", (0, 0.15 * L, 0.1 * L), (0.04 * L, 0.04 * L, 0.3 * L))
        _window(m, (0, 0, -0.3 * L), (0.1 * L, 0.1 * L, 0.04 * L))
        for sx in (-1, 1):
            m.prism(None, "paint_steelblue", [(sx * 0.1 * L, 0.1 * L), (sx * 0.4 * L, 0.3 * L),
                                              (sx * 0.4 * L, 0.38 * L), (sx * 0.1 * L, 0.36 * L)],
                    -0.01 * L, 0.01 * L)
            m.box(None, "glow_cyan", (sx * 0.4 * L, 0, 0.34 * L), (0.03 * L, 0.03 * L, 0.04 * L), far=False)
        if far_probe:
            m.cyl(None, "paint_white", (0, 0.14 * L, 0.0), 0.02 * L, 0.16 * L, 0.05 * L, axis=(0, 1, 0), segs=12)
        _engines(m, L, (0.0,), 0.0, 0.05 * L, 0.12 * L)
    else:  # satellite
        m.box(None, "paint_steelblue", (0, 0, 0), (0.26 * L, 0.26 * L, L))
        for sx in (-1, 1):
            m.box(None, "solar_cell", (sx * 0.29 * L, 0, 0.05 * L), (0.32 * L, 0.02 * L, 0.5 * L))
            m.box(None, "glow_cyan", (sx * 0.45 * L, 0, 0.3 * L), (0.03 * L, 0.03 * L, 0.03 * L), far=False)
        m.box(None, "paint_blue", (0, 0.14 * L, 0), (0.1 * L, 0.02 * L, 0.6 * L))
        _window(m, (0, 0, -0.5 * L + 0.03 * L), (0.14 * L, 0.14 * L, 0.06 * L))
        _engines(m, L, (0.0,), 0.0, 0.06 * L, 0.1 * L)
    m.node("light_cyan_30_8_a", None, (0, 0.12 * L, -0.2 * L))
    return m


def _rock_base(m, d):
    r = d / 2
    m.cyl(None, "rock", (0, 0, 0), r, r * 0.86, 0.16 * d, segs=8, phase=0.0)
    m.cyl(None, "concrete", (0, 0.16 * d, 0), r * 0.72, r * 0.68, 0.06 * d, segs=12)


def _barrel(m, node, x, y, z, r, length, material="steel_dark"):
    m.cyl(node, material, (x, y, z), r, r * 0.85, length, axis=(0, 0, 1), segs=8)


def defense(key):
    d = DEFENSES[key]
    m = Model(key, "defense")
    m.info.update(len=d)
    _rock_base(m, d)
    top = 0.22 * d
    if key in ("small_shield_dome", "large_shield_dome"):
        large = key == "large_shield_dome"
        m.cyl(None, "steel_dark", (0, top, 0), 0.44 * d, 0.44 * d, 0.05 * d, segs=16)
        m.sphere(None, "glass_blue", (0, top + 0.05 * d, 0), 0.42 * d, segs=16, rings=5, bottom=0.0,
                 scale=(1, 0.8, 1))
        for lat in ((20, 45, 70) if large else (30, 60)):
            a = math.radians(lat)
            m.torus(None, "paint_blue", (0, top + 0.05 * d + 0.336 * d * math.sin(a), 0),
                    0.42 * d * math.cos(a) + 0.004 * d, 0.008 * d, segs=20, sides=3)
        m.sphere(None, "glow_cyan", (0, top + 0.39 * d, 0), 0.03 * d, segs=8, rings=4)
        m.node("light_cyan_30_10_a", None, (0, top + 0.2 * d, 0))
        return m
    if key in ("emp", "tesla_coil"):
        tesla = key == "tesla_coil"
        m.cyl(None, "steel_dark", (0, top, 0), 0.2 * d, 0.1 * d, 0.5 * d, segs=10)
        for i in range(3 if tesla else 2):
            m.torus(None, "copper", (0, top + (0.15 + 0.12 * i) * d, 0), (0.2 - 0.03 * i) * d, 0.025 * d,
                    segs=16, sides=5, far=True)
        if tesla:
            m.torus(None, "steel_light", (0, top + 0.62 * d, 0), 0.14 * d, 0.04 * d, segs=16, sides=6, far=True)
            m.sphere(None, "glow_cyan", (0, top + 0.62 * d, 0), 0.05 * d, segs=8, rings=4)
        else:
            m.sphere(None, "paint_blue", (0, top + 0.58 * d, 0), 0.12 * d, segs=12, rings=6)
            for k in range(4):
                a = k * math.pi / 2
                rot = np.array([[math.cos(a), 0, math.sin(a)], [0, 1, 0], [-math.sin(a), 0, math.cos(a)]])
                m.box(None, "steel_light", np.array([0.16 * d, top + 0.58 * d, 0]) @ rot.T,
                      (0.1 * d, 0.02 * d, 0.04 * d), rot=rot)
            m.sphere(None, "glow_cyan", (0, top + 0.72 * d, 0), 0.03 * d, segs=8, rings=4)
        m.node("fx_arc", None, (0, top + 0.66 * d, 0))
        return m
    m.cyl(None, "steel_dark", (0, top, 0), 0.3 * d, 0.26 * d, 0.08 * d, segs=12)
    turret = m.node("turn_turret_a", None, (0, top + 0.08 * d, 0))
    if key == "rocket_launcher":
        m.box(turret, "steel_mid", (0, 0.16 * d, 0), (0.36 * d, 0.22 * d, 0.4 * d))
        for ix in (-1, 0, 1):
            for iy in (0, 1):
                _barrel(m, turret, ix * 0.1 * d, (0.12 + 0.1 * iy) * d, 0.1 * d, 0.04 * d, 0.28 * d, "paint_blue")
                m.cyl(turret, "paint_red", (ix * 0.1 * d, (0.12 + 0.1 * iy) * d, 0.38 * d), 0.03 * d, 0.0,
                      0.05 * d, axis=(0, 0, 1), segs=6, far=False)
    elif key in ("light_laser", "heavy_laser"):
        heavy = key == "heavy_laser"
        m.box(turret, "steel_mid", (0, 0.12 * d, -0.02 * d), (0.3 * d, 0.18 * d, 0.34 * d))
        m.box(turret, "paint_blue", (0, 0.22 * d, -0.02 * d), (0.2 * d, 0.03 * d, 0.26 * d))
        xs = (-0.06 * d, 0.06 * d) if heavy else (0.0,)
        for x in xs:
            _barrel(m, turret, x, 0.13 * d, 0.12 * d, (0.035 if heavy else 0.025) * d, 0.32 * d)
            m.cyl(turret, "glow_cyan", (x, 0.13 * d, 0.44 * d), 0.03 * d, 0.03 * d, 0.01 * d, axis=(0, 0, 1),
                  segs=8, far=False)
    elif key == "gauss_cannon":
        m.box(turret, "steel_mid", (0, 0.14 * d, -0.08 * d), (0.3 * d, 0.2 * d, 0.3 * d))
        for sx in (-1, 1):
            m.box(turret, "steel_light", (sx * 0.04 * d, 0.15 * d, 0.2 * d), (0.03 * d, 0.06 * d, 0.5 * d))
        for k in range(3):
            m.torus(turret, "copper", (0, 0.15 * d, (0.1 + 0.1 * k) * d), 0.07 * d, 0.015 * d, axis=(0, 0, 1),
                    segs=12, sides=4)
        m.box(turret, "glow_blue_dim", (0, 0.15 * d, 0.44 * d), (0.05 * d, 0.03 * d, 0.01 * d), far=False)
    elif key == "ion_cannon":
        m.sphere(turret, "steel_mid", (0, 0.16 * d, -0.04 * d), 0.16 * d, segs=12, rings=6)
        m.cyl(turret, "paint_blue", (0, 0.16 * d, 0.08 * d), 0.06 * d, 0.2 * d, 0.14 * d, axis=(0, 0, 1), segs=12)
        m.sphere(turret, "glow_blue", (0, 0.16 * d, 0.2 * d), 0.05 * d, segs=8, rings=4)
        _barrel(m, turret, 0, 0.16 * d, 0.1 * d, 0.018 * d, 0.3 * d)
    else:  # plasma_turret
        m.box(turret, "steel_mid", (0, 0.13 * d, -0.06 * d), (0.28 * d, 0.18 * d, 0.3 * d))
        m.sphere(turret, "glow_green", (0, 0.16 * d, 0.14 * d), 0.08 * d, segs=10, rings=5)
        m.cyl(turret, "paint_blue", (0, 0.16 * d, 0.06 * d), 0.1 * d, 0.08 * d, 0.08 * d, axis=(0, 0, 1), segs=10)
        _barrel(m, turret, 0, 0.16 * d, 0.2 * d, 0.05 * d, 0.25 * d, "steel_light")
    m.node("light_cyan_30_8_a", turret, (0, 0.3 * d, 0))
    return m


def models():
    return [ship(k) for k in SHIPS] + [defense(k) for k in DEFENSES]
