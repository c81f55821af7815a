"""The 19 colony buildings, each in three tiers on the footprint of its colony slot.

Every building stands on a concrete plinth exactly as wide and deep as its slot (so the colony fits
it at scale 1) and faces +z. Tier 2 raises the main structure and adds an annex; tier 3 raises it
again and adds a second annex and a beacon mast.
"""
import math

import numpy as np

from mesh_kit import AXLE_X, AXLE_Z, Model, quat, rock_faces

# Slot footprints of the colony layout (metres).
FOOTPRINT = {
    "senate": 13, "trade_office": 12, "research_lab": 12.5, "university": 12, "metal_storage": 12,
    "crystal_storage": 12, "deuterium_tank": 12, "metal_mine": 13, "crystal_mine": 14,
    "deuterium_synth": 12, "geo_power": 12, "solar_plant": 12.5, "robotics_factory": 12,
    "industrial_complex": 12.5, "shipyard": 15, "nanite_factory": 12, "recycling_plant": 12,
    "terraformer": 12.5, "wind_power": 12,
}
# Buildings that work only while their queue runs; their model has a work animation.
WORK_RULE = ("robotics_factory", "nanite_factory", "research_lab", "university", "shipyard")
TIER_HEIGHT = (1.0, 1.28, 1.55)
PLINTH = 0.45


def _plinth(m, f):
    m.box(None, "concrete", (0, PLINTH / 2, 0), (f, PLINTH, f))
    m.box(None, "deck", (0, PLINTH + 0.04, 0), (f - 1.2, 0.08, f - 1.2), far=False)
    for sx in (-1, 1):
        m.box(None, "hazard_stripe", (sx * (f / 2 - 0.35), PLINTH + 0.05, 0), (0.3, 0.1, f - 1.6),
              far=False)
        for sz in (-1, 1):
            m.cyl(None, "glow_white_dim", (sx * (f / 2 - 0.3), PLINTH, sz * (f / 2 - 0.3)), 0.1, 0.1, 0.5,
                  segs=6, far=False)


def _hall(m, x, z, w, d, h, wall="steel_mid", roof="steel_dark", windows="glow_warm_dim", node=None,
          y=PLINTH):
    m.box(node, wall, (x, y + h / 2, z), (w, h, d))
    m.box(node, roof, (x, y + h + 0.12, z), (w + 0.3, 0.24, d + 0.3))
    # roof plant: a cooling unit and a vent
    if w > 2.8 and d > 2.8:
        m.box(node, "steel_light", (x - w * 0.22, y + h + 0.45, z - d * 0.18), (w * 0.25, 0.42, d * 0.22), far=False)
        m.cyl(node, "steel_dark", (x + w * 0.25, y + h + 0.24, z + d * 0.2), 0.22, 0.18, 0.5, segs=8, far=False)
    m.box(node, "paint_dark", (x, y + 0.9, z + d / 2 + 0.03), (min(1.4, w * 0.4), 1.8, 0.06), far=False)
    if windows:
        m.box(node, windows, (x, y + h * 0.62, z + d / 2 + 0.02), (w * 0.8, 0.3, 0.06), far=False)
        m.box(node, windows, (x + w / 2 + 0.02, y + h * 0.62, z), (0.06, 0.3, d * 0.7), far=False)
        m.box(node, windows, (x - w / 2 - 0.02, y + h * 0.62, z), (0.06, 0.3, d * 0.7), far=False)


def _tank(m, x, z, r, h, body="paint_white", band="glow_cyan_dim", y=PLINTH, node=None):
    m.cyl(node, body, (x, y, z), r, r, h, segs=14)
    m.sphere(node, body, (x, y + h, z), r, segs=14, rings=3, bottom=0.0, top=1.0, scale=(1, 0.45, 1))
    if band:
        m.cyl(node, band, (x, y + h * 0.7, z), r + 0.04, r + 0.04, 0.18, segs=14, far=False)


def _pipe(m, a, b, r=0.14, material="steel_light"):
    a, b = np.asarray(a, float), np.asarray(b, float)
    d = b - a
    m.cyl(None, material, a, r, r, float(np.linalg.norm(d)), axis=d, segs=6, far=False)


def _mast(m, x, z, y0, h, light=None):
    m.cyl(None, "steel_light", (x, y0, z), 0.16, 0.08, h, segs=6)
    m.sphere(None, "glow_red", (x, y0 + h + 0.1, z), 0.16, segs=6, rings=3, far=False)
    if light:
        m.node(light, None, (x, y0 + h + 0.1, z))


def _annex(m, x, z, tier_index):
    """A tier module: a small hall with a roof unit and a pipe to the ground."""
    _hall(m, x, z, 2.6, 2.6, 1.8 + 0.4 * tier_index, wall="steel_light", roof="paint_dark")
    m.box(None, "paint_steelblue", (x, PLINTH + 2.3 + 0.4 * tier_index, z), (1.2, 0.5, 1.2))
    m.cyl(None, "glow_cyan", (x + 0.9, PLINTH, z + 0.9), 0.12, 0.12, 0.5, segs=6, far=False)


def _tiers(m, f, tier, spots, top):
    """Adds the tier modules: annexes on the free `spots`, a beacon mast on `top` (x, y, z)."""
    if tier >= 1:
        _annex(m, spots[0][0], spots[0][1], 1)
    if tier >= 2:
        _annex(m, spots[1][0], spots[1][1], 2)
        _mast(m, top[0], top[2], top[1], 3.2)


def metal_mine(m, f, h, tier):
    # headframe over the shaft with its turning sheave, a hoist house, an ore bin and a heap
    top = PLINTH + 8.5 * h
    for sx in (-1, 1):
        for sz in (-1, 1):
            a = np.array([-1.5 + sx * 1.4, PLINTH, sz * 1.4])
            b = np.array([-1.5 + sx * 0.45, top, sz * 0.45])
            d = b - a
            m.cyl(None, "steel_dark", a, 0.22, 0.18, float(np.linalg.norm(d)), axis=d, segs=4)
    m.box(None, "hazard", (-1.5, top, 0), (1.6, 0.4, 1.6))
    sheave = m.node("spin_sheave", None, (-1.5, top + 0.9, 0), AXLE_X)
    m.cyl(sheave, "steel_light", (0, -0.15, 0), 1.0, 1.0, 0.3, segs=14)
    m.cyl(sheave, "rubber", (0, -0.2, 0), 0.25, 0.25, 0.4, segs=6, far=False)
    _hall(m, 3.0, 1.5, 4.0, 4.5, 3.2 * h)
    m.box(None, "paint_dark", (3.0, PLINTH + 1.0, 3.77), (1.6, 2.0, 0.08), far=False)
    m.cyl(None, "steel_mid", (-1.5, PLINTH, -4.0), 0.3, 1.7, 2.6 * h, segs=8)
    m.add(None, "ore", rock_faces((-4.0, PLINTH + 0.3, 3.6), 1.4, 17,
                                                         (1.2, 0.55, 1.0), detail=1))
    _pipe(m, (-1.5, PLINTH + 2.6 * h, -4.0), (1.6, PLINTH + 3.0 * h, 0.0), 0.28, "steel_dark")
    m.node("light_warm_45_14_a", None, (3.0, PLINTH + 2.4, 4.2))
    _tiers(m, f, tier, [(4.4, -4.2), (-4.6, -0.5)], (3.0, PLINTH + 3.2 * h + 0.24, 1.5))


def crystal_mine(m, f, h, tier):
    m.cyl(None, "steel_dark", (0, PLINTH, 0), 2.6, 2.8, 0.5, segs=12)
    for i in range(3):
        a = 2 * math.pi * i / 3
        p0 = np.array([math.cos(a) * 2.2, PLINTH + 0.5, math.sin(a) * 2.2])
        p1 = np.array([0, PLINTH + 7.5 * h, 0])
        m.cyl(None, "steel_mid", p0, 0.22, 0.16, float(np.linalg.norm(p1 - p0)), axis=p1 - p0, segs=4)
    m.box(None, "hazard", (0, PLINTH + 7.5 * h, 0), (1.2, 0.6, 1.2))
    drill = m.node("spin_drill", None, (0, PLINTH + 0.5, 0))
    m.cyl(drill, "steel_light", (0, 0, 0), 0.35, 0.35, 6.8 * h, segs=8)
    m.cyl(drill, "hazard_stripe", (0, 1.0, 0), 0.6, 0.6, 0.5, segs=8)
    for i in range(7):
        a = 2 * math.pi * i / 7 + 0.4
        r = 3.9 + 1.2 * ((i * 37) % 5) / 5
        hh = 1.4 + 0.5 * ((i * 13) % 4)
        x, z = math.cos(a) * r, math.sin(a) * r
        if abs(x) > 5.6 or abs(z) > 5.6:
            x, z = x * 0.85, z * 0.85
        m.cyl(None, "crystal", (x, PLINTH, z), 0.42, 0.0, hh, axis=(math.cos(a) * 0.3, 1, math.sin(a) * 0.3),
              segs=6)
    _hall(m, -3.8, -4.2, 3.6, 3.0, 2.6 * h, wall="paint_steelblue")
    m.node("light_cyan_40_12_a", None, (0, PLINTH + 1.2, 0))
    _tiers(m, f, tier, [(4.4, -4.4), (-4.4, 3.8)], (-3.8, PLINTH + 2.6 * h + 0.24, -4.2))


def deuterium_synth(m, f, h, tier):
    for i, (x, z) in enumerate(((-2.6, -2.0), (0.6, -2.6), (-1.0, 1.6))):
        _tank(m, x, z, 1.5, (5.0 + 0.8 * i) * h)
    _pipe(m, (-2.6, PLINTH + 3.0, -2.0), (0.6, PLINTH + 3.0, -2.6))
    _pipe(m, (0.6, PLINTH + 2.0, -2.6), (-1.0, PLINTH + 2.0, 1.6))
    _hall(m, 3.4, 2.6, 3.4, 3.6, 2.4 * h, wall="steel_light")
    m.node("fx_steam", None, (0.6, PLINTH + 5.8 * h + 0.6, -2.6))
    m.node("light_cyan_40_12_a", None, (3.4, PLINTH + 2.0, 4.6))
    _tiers(m, f, tier, [(4.2, -3.6), (-4.2, 4.2)], (3.4, PLINTH + 2.4 * h + 0.24, 2.6))


def solar_plant(m, f, h, tier):
    tilt = np.array([[1, 0, 0], [0, math.cos(0.5), -math.sin(0.5)], [0, math.sin(0.5), math.cos(0.5)]])
    for ix in (-1, 0, 1):
        for iz in (-1, 0, 1):
            x, z = ix * 3.8, iz * 3.6 - 0.4
            if ix == 1 and iz == 1:
                continue
            y = PLINTH + 1.0 + 0.25 * h
            m.box(None, "steel_dark", (x, PLINTH + (y - PLINTH) / 2, z), (0.2, y - PLINTH, 0.2), far=False)
            m.box(None, "solar_cell", (x, y, z), (3.4, 0.1, 2.8), rot=tilt)
            m.box(None, "steel_light", (x, y - 0.08, z), (3.5, 0.06, 2.9), rot=tilt, far=False)
    _hall(m, 3.8, 3.4, 3.0, 3.0, 2.2 * h, wall="paint_white", windows="glow_cyan_dim")
    m.node("light_cyan_40_10_a", None, (3.8, PLINTH + 1.5, 5.1))
    if tier >= 1:
        _mast(m, 3.8, 3.4, PLINTH + 2.2 * h + 0.24, 1.6 * tier)
        for ix in (-1, 0):
            m.box(None, "solar_cell", (ix * 3.8, PLINTH + 2.6 + 0.6 * tier, 3.2), (3.2, 0.1, 2.4), rot=tilt)
            m.box(None, "steel_dark", (ix * 3.8, PLINTH + (2.6 + 0.6 * tier) / 2, 3.2),
                  (0.24, 2.6 + 0.6 * tier, 0.24))
    if tier >= 2:
        _annex(m, -4.6, -4.6, 2)


def geo_power(m, f, h, tier):
    m.cyl(None, "concrete", (-1.6, PLINTH, -1.0), 3.2, 2.0, 7.5 * h, segs=16)
    m.cyl(None, "glow_warm", (-1.6, PLINTH + 7.5 * h, -1.0), 1.8, 1.8, 0.1, segs=16, far=False)
    m.torus(None, "steel_dark", (-1.6, PLINTH + 7.5 * h, -1.0), 2.0, 0.12, segs=16, sides=4)
    m.node("fx_steam", None, (-1.6, PLINTH + 7.7 * h, -1.0))
    _hall(m, 3.2, 2.4, 4.0, 4.4, 2.8 * h)
    m.cyl(None, "steel_mid", (3.6, PLINTH, -3.4), 1.0, 0.8, 1.2, segs=8)
    m.cyl(None, "glow_warm_dim", (3.6, PLINTH + 1.2, -3.4), 0.6, 0.6, 0.08, segs=8, far=False)
    _pipe(m, (3.6, PLINTH + 0.8, -3.4), (0.2, PLINTH + 1.4, -1.0), 0.3, "copper")
    _pipe(m, (3.2, PLINTH + 1.6, 0.2), (3.6, PLINTH + 1.0, -2.6), 0.22, "copper")
    m.node("light_warm_45_14_a", None, (-1.6, PLINTH + 7.9 * h, -1.0))
    _tiers(m, f, tier, [(-4.2, 4.2), (0.6, 4.4)], (3.2, PLINTH + 2.8 * h + 0.24, 2.4))


def wind_power(m, f, h, tier):
    for i, (x, z) in enumerate(((-2.8, -2.4), (2.8, -2.6), (0.0, 2.6))):
        height = (8.0 + 0.6 * i) * h
        m.cyl(None, "paint_white", (x, PLINTH, z), 0.34, 0.18, height, segs=8)
        m.box(None, "paint_white", (x, PLINTH + height + 0.2, z - 0.1), (0.6, 0.6, 1.4))
        rotor = m.node("spin_rotor_" + "abc"[i], None, (x, PLINTH + height + 0.2, z + 0.75), AXLE_Z)
        m.sphere(rotor, "steel_light", (0, 0, 0), 0.3, segs=8, rings=3)
        for k in range(3):
            a = 2 * math.pi * k / 3
            rot = np.array([[math.cos(a), 0, -math.sin(a)], [0, 1, 0], [math.sin(a), 0, math.cos(a)]])
            m.box(rotor, "paint_white", rot @ np.array([1.55, 0.0, 0.0]), (2.7, 0.08, 0.34), rot=rot)
    m.box(None, "steel_dark", (3.8, PLINTH + 0.7, 3.8), (2.0, 1.4, 2.0))
    m.node("light_red_30_8_a", None, (0.0, PLINTH + 9.4 * h, 2.4))
    _tiers(m, f, tier, [(-4.2, 3.8), (4.4, 0.6)], (3.8, PLINTH + 1.4, 3.8))


def recycling_plant(m, f, h, tier):
    _hall(m, -1.6, -1.4, 5.4, 5.0, 3.4 * h, wall="paint_steelblue")
    m.cyl(None, "steel_mid", (2.8, PLINTH + 1.6, -2.6), 0.6, 1.8, 2.2 * h, segs=8)
    crusher = m.node("spin_crusher", None, (2.8, PLINTH + 1.6 + 2.2 * h, -2.6))
    m.cyl(crusher, "hazard_stripe", (0, 0, 0), 1.3, 1.3, 0.35, segs=10)
    m.cyl(None, "steel_dark", (-3.6, PLINTH + 3.4 * h, -2.8), 0.45, 0.4, 3.0 * h, segs=8)
    m.node("fx_smoke", None, (-3.6, PLINTH + 6.5 * h, -2.8))
    for i, (x, z) in enumerate(((2.6, 2.8), (0.6, 3.8), (3.8, 0.9))):
        m.add(None, "steel_mid" if i % 2 else "ore", rock_faces((x, PLINTH + 0.2, z), 1.0, 40 + i,
                                                                   (1.3, 0.6, 1.0), detail=1))
    m.node("light_warm_40_12_a", None, (-1.6, PLINTH + 2.4, 1.4))
    _tiers(m, f, tier, [(-4.2, 3.9), (4.3, 4.4)], (-1.6, PLINTH + 3.4 * h + 0.24, -1.4))


def robotics_factory(m, f, h, tier):
    _hall(m, 0, -2.2, 9.0, 5.6, 3.6 * h, wall="steel_light", roof="paint_dark")
    m.box(None, "hazard_stripe", (0, PLINTH + 0.05, 2.2), (7.0, 0.1, 3.0), far=False)
    m.box(None, "glow_cyan_dim", (0, PLINTH + 3.6 * h - 0.4, 0.62), (6.0, 0.2, 0.06), far=False)
    channels = []
    for i, x in enumerate((-2.2, 2.2)):
        letter = "ab"[i]
        m.cyl(None, "steel_dark", (x, PLINTH, 2.4), 0.6, 0.5, 0.6, segs=10)
        arm = m.node("arm_" + letter, None, (x, PLINTH + 0.6, 2.4))
        m.box(arm, "hazard", (0, 0.9, 0), (0.45, 1.8, 0.45))
        fore = m.node("forearm_" + letter, arm, (0, 1.8, 0))
        m.box(fore, "hazard", (0, 0, 0.7), (0.35, 0.35, 1.5))
        m.cyl(fore, "steel_light", (0, 0, 1.45), 0.12, 0.05, 0.4, axis=(0, 0, 1), segs=6, far=False)
        sign = 1 if i == 0 else -1
        times = [0, 1.5, 3, 4.5, 6]
        channels.append(("arm_" + letter, "rotation", times,
                         [quat((0, 1, 0), a * sign) for a in (0, 40, 0, -40, 0)]))
        channels.append(("forearm_" + letter, "rotation", times,
                         [quat((1, 0, 0), a) for a in (10, 35, 10, 35, 10)]))
    m.node("fx_arc", m.find("forearm_a"), (0, 0, 1.7))
    m.node("light_cyan_40_12_a", None, (0, PLINTH + 2.6, 1.0))
    m.animate("work", channels)
    _tiers(m, f, tier, [(-4.4, 4.4), (4.4, 4.4)], (3.0, PLINTH + 3.6 * h + 0.24, -3.0))


def nanite_factory(m, f, h, tier):
    m.cyl(None, "steel_mid", (0, PLINTH, -0.6), 4.2, 4.2, 1.6 * h, segs=16)
    m.sphere(None, "paint_white", (0, PLINTH + 1.6 * h, -0.6), 4.2, segs=16, rings=4, bottom=0.0,
             scale=(1, 0.7 * h, 1))
    m.cyl(None, "glow_purple_dim", (0, PLINTH + 1.1 * h, -0.6), 4.25, 4.25, 0.2, segs=16, far=False)
    ring = m.node("spin_ring", None, (0, PLINTH + 1.6 * h + 3.0 * h, -0.6))
    m.torus(ring, "glow_purple", (0, 0, 0), 1.6, 0.12, segs=16, sides=4)
    core = m.node("core", None, (0, PLINTH + 1.6 * h + 2.6 * h, -0.6))
    m.cyl(core, "steel_light", (0, 0, 0), 0.4, 0.4, 1.4, segs=8)
    m.sphere(core, "glow_purple", (0, 1.5, 0), 0.45, segs=8, rings=4)
    y = PLINTH + 4.2 * h
    m.animate("work", [("core", "translation", [0, 2, 4, 6, 8],
                        [(0, y, -0.6), (0, y + 0.9, -0.6), (0, y + 0.3, -0.6), (0, y + 1.1, -0.6),
                         (0, y, -0.6)])])
    m.box(None, "paint_dark", (0, PLINTH + 0.9, 3.7), (2.0, 1.8, 0.6))
    m.box(None, "glow_purple_dim", (0, PLINTH + 1.0, 4.02), (1.4, 1.2, 0.06), far=False)
    m.node("light_purple_40_12_a", None, (0, PLINTH + 1.4, 4.4))
    _tiers(m, f, tier, [(-4.4, 4.4), (4.4, 4.4)], (0, PLINTH + 1.6 * h + 3.0 * h + 0.3, -0.6))


def industrial_complex(m, f, h, tier):
    _hall(m, -2.0, -2.2, 5.6, 5.2, 3.2 * h)
    _hall(m, 3.0, 1.6, 4.2, 4.6, 2.4 * h, wall="paint_steelblue")
    for i, (x, z) in enumerate(((-3.8, -4.0), (-1.6, -4.0))):
        m.cyl(None, "concrete", (x, PLINTH + 3.2 * h, z), 0.5, 0.42, (3.0 + 0.8 * i) * h, segs=8)
        m.cyl(None, "hazard_stripe", (x, PLINTH + (5.4 + 0.8 * i) * h, z), 0.46, 0.46, 0.4, segs=8,
              far=False)
        m.node("fx_smoke_" + "ab"[i], None, (x, PLINTH + (6.3 + 0.8 * i) * h, z))
    _pipe(m, (-0.6, PLINTH + 2.0, 0.2), (1.2, PLINTH + 2.0, 1.6), 0.3, "steel_dark")
    m.node("light_warm_45_14_a", None, (0.0, PLINTH + 2.4, 2.0))
    _tiers(m, f, tier, [(-3.6, 4.2), (4.4, -4.2)], (-2.0, PLINTH + 3.2 * h + 0.24, -2.2))


def research_lab(m, f, h, tier):
    _hall(m, -1.2, -1.0, 6.4, 6.0, 2.8 * h, wall="paint_white", windows="glow_cyan_dim")
    m.sphere(None, "glass_dark", (-1.2, PLINTH + 2.8 * h + 0.24, -1.0), 2.2, segs=14, rings=4, bottom=0.0)
    m.cyl(None, "steel_light", (3.8, PLINTH, -3.2), 0.3, 0.2, 4.5 * h, segs=6)
    dish = m.node("turn_dish", None, (3.8, PLINTH + 4.5 * h, -3.2))
    m.cyl(dish, "paint_white", (0, 0.2, 0), 0.4, 1.6, 0.6, axis=(0, 1, 0.6), segs=12)
    m.cyl(dish, "steel_dark", (0, 0.2, 0), 0.08, 0.08, 1.4, axis=(0, 1, 0.6), segs=4, far=False)
    scan = m.node("scanner", None, (-1.2, PLINTH + 2.8 * h + 2.5, -1.0))
    m.box(scan, "steel_light", (0, 0.3, 0), (0.25, 0.6, 0.25))
    m.box(scan, "glow_cyan", (0, 0.7, 0.3), (0.3, 0.3, 0.6))
    m.animate("work", [("scanner", "rotation", [0, 2.5, 5, 7.5, 10],
                        [quat((0, 1, 0), a) for a in (0, 90, 180, 270, 360)])])
    m.node("light_cyan_40_12_a", None, (-1.2, PLINTH + 1.6, 2.4))
    _tiers(m, f, tier, [(3.8, 3.6), (-4.6, 4.4)], (-4.4, PLINTH, -4.6))


def university(m, f, h, tier):
    _hall(m, 0, -1.6, 8.4, 5.4, 3.0 * h, wall="paint_white", roof="steel_mid")
    for i in range(5):
        x = -3.2 + 1.6 * i
        m.cyl(None, "paint_white", (x, PLINTH, 1.6), 0.28, 0.28, 3.0 * h, segs=8)
    m.box(None, "paint_white", (0, PLINTH + 3.0 * h + 0.2, 1.6), (7.6, 0.4, 1.0))
    m.box(None, "concrete", (0, PLINTH + 0.15, 3.0), (7.0, 0.3, 1.6))
    m.cyl(None, "steel_mid", (2.6, PLINTH + 3.24 * h, -2.6), 1.5, 1.5, 0.8, segs=12)
    dome = m.node("turn_dome", None, (2.6, PLINTH + 3.24 * h + 0.8, -2.6))
    m.sphere(dome, "steel_light", (0, 0, 0), 1.5, segs=12, rings=3, bottom=0.0)
    scope = m.node("telescope", dome, (0, 0.7, 0))
    m.cyl(scope, "paint_dark", (0, 0, 0), 0.22, 0.3, 1.8, axis=(0, 0.8, 0.6), segs=8)
    m.animate("work", [("telescope", "rotation", [0, 3, 6, 9, 12],
                        [quat((1, 0, 0), a) for a in (0, 20, -10, 25, 0)])])
    m.box(None, "glow_warm_dim", (0, PLINTH + 1.5 * h, 1.09), (6.8, 1.4 * h, 0.06), far=False)
    m.node("light_warm_40_12_a", None, (0, PLINTH + 2.2, 2.8))
    _tiers(m, f, tier, [(-4.4, 4.4), (4.4, 4.4)], (-2.8, PLINTH + 3.0 * h + 0.24, -3.0))


def metal_storage(m, f, h, tier):
    for i, (x, z) in enumerate(((-2.8, -2.6), (0.4, -2.6), (-2.8, 1.2), (0.4, 1.2))):
        m.cyl(None, "steel_light", (x, PLINTH, z), 1.45, 1.45, 5.2 * h, segs=14)
        m.cyl(None, "steel_dark", (x, PLINTH + 5.2 * h, z), 1.5, 0.5, 0.8, segs=14)
        m.cyl(None, "hazard_stripe", (x, PLINTH + 1.0, z), 1.5, 1.5, 0.5, segs=14, far=False)
    m.box(None, "steel_dark", (-1.2, PLINTH + 6.2 * h, -0.7), (0.5, 0.3, 4.6))
    _hall(m, 3.9, 2.8, 2.8, 3.6, 2.4 * h, wall="paint_steelblue")
    m.node("light_warm_40_10_a", None, (3.9, PLINTH + 2.0, 4.8))
    _tiers(m, f, tier, [(4.2, -3.6), (-2.4, 4.4)], (3.9, PLINTH + 2.4 * h + 0.24, 2.8))


def crystal_storage(m, f, h, tier):
    for i, (x, z) in enumerate(((-2.8, -2.8), (1.0, -2.8), (-2.8, 1.2))):
        m.cyl(None, "steel_dark", (x, PLINTH, z), 1.7, 1.7, 0.6, segs=12)
        m.cyl(None, "glass_dark", (x, PLINTH + 0.6, z), 1.5, 1.5, 3.8 * h, segs=12)
        m.cyl(None, "crystal", (x, PLINTH + 0.6, z), 0.7, 0.0, 3.4 * h, segs=6, far=False)
        m.cyl(None, "steel_dark", (x, PLINTH + 0.6 + 3.8 * h, z), 1.7, 1.2, 0.5, segs=12)
    _hall(m, 3.4, 2.6, 3.6, 3.8, 2.6 * h, wall="steel_light", windows="glow_cyan_dim")
    m.node("light_cyan_40_12_a", None, (-0.8, PLINTH + 2.0, -0.8))
    _tiers(m, f, tier, [(4.3, -3.8), (-3.8, 4.4)], (3.4, PLINTH + 2.6 * h + 0.24, 2.6))


def deuterium_tank(m, f, h, tier):
    for i, (x, z, r) in enumerate(((-2.2, -1.8, 2.4), (2.6, -2.4, 1.9))):
        for k in range(4):
            a = math.pi / 4 + k * math.pi / 2
            m.box(None, "steel_dark", (x + math.cos(a) * r * 0.7, PLINTH + 0.9 * h, z + math.sin(a) * r * 0.7),
                  (0.25, 1.8 * h, 0.25))
        m.sphere(None, "paint_white", (x, PLINTH + 1.8 * h + r, z), r, segs=14, rings=7)
        m.cyl(None, "glow_cyan_dim", (x, PLINTH + 1.8 * h + r - 0.1, z), r + 0.03, r + 0.03, 0.2, segs=14,
              far=False)
    _pipe(m, (-2.2, PLINTH + 2.0, -1.8), (2.6, PLINTH + 2.0, -2.4), 0.22)
    _hall(m, 2.8, 3.0, 3.4, 3.4, 2.2 * h, wall="steel_light")
    m.node("light_cyan_40_10_a", None, (2.8, PLINTH + 1.6, 4.9))
    _tiers(m, f, tier, [(-3.6, 3.8), (-0.4, 4.4)], (2.6, PLINTH + 1.8 * h + 3.8, -2.4))


def terraformer(m, f, h, tier):
    m.cyl(None, "steel_mid", (0, PLINTH, -0.8), 3.0, 2.4, 2.0, segs=12)
    m.cyl(None, "paint_white", (0, PLINTH + 2.0, -0.8), 1.1, 0.7, 6.8 * h, segs=10)
    m.sphere(None, "glow_green", (0, PLINTH + 2.0 + 6.8 * h + 0.4, -0.8), 0.7, segs=10, rings=5)
    for i in range(2):
        ring = m.node("spin_ring_" + "ab"[i], None, (0, PLINTH + 3.6 + (2.2 + 0.6 * i) * h * (i + 1) * 0.8, -0.8))
        m.torus(ring, "glow_green_dim", (0, 0, 0), 1.9 - 0.4 * i, 0.1, segs=16, sides=4)
        m.box(ring, "steel_light", (1.9 - 0.4 * i, 0, 0), (0.3, 0.3, 0.3), far=False)
    m.node("fx_steam", None, (2.6, PLINTH + 2.0, -0.8))
    _hall(m, -3.4, 3.2, 3.6, 3.2, 2.0 * h, wall="steel_light", windows="glow_green_dim")
    m.node("light_green_45_14_a", None, (0, PLINTH + 2.6, 1.8))
    _tiers(m, f, tier, [(3.9, 3.9), (4.2, -4.4)], (-3.4, PLINTH + 2.0 * h + 0.24, 3.2))


def senate(m, f, h, tier):
    m.box(None, "concrete", (0, PLINTH + 0.3, 0), (10.0, 0.6, 9.0))
    _hall(m, 0, -0.8, 8.0, 6.0, 3.4 * h, wall="paint_white", roof="steel_mid", windows="glow_white_dim",
          y=PLINTH + 0.6)
    m.sphere(None, "steel_light", (0, PLINTH + 0.6 + 3.4 * h + 0.24, -0.8), 2.4, segs=16, rings=5, bottom=0.0,
             scale=(1, 0.85 * h, 1))
    m.cyl(None, "glow_cyan", (0, PLINTH + 0.6 + 3.4 * h + 0.24 + 2.1 * h, -0.8), 0.25, 0.1, 0.8, segs=6)
    for i in range(6):
        m.cyl(None, "paint_white", (-3.5 + 1.4 * i, PLINTH + 0.6, 2.6), 0.25, 0.25, 3.4 * h, segs=8)
    m.box(None, "paint_white", (0, PLINTH + 0.6 + 3.4 * h + 0.2, 2.6), (8.4, 0.4, 0.9))
    for k in range(3):
        m.box(None, "concrete", (0, PLINTH + 0.1 + 0.2 * k, 5.0 - 0.4 * k), (4.0, 0.2, 1.2), far=False)
    m.cyl(None, "steel_light", (4.2, PLINTH + 0.6, 3.6), 0.08, 0.06, 5.0 * h, segs=4, far=False)
    m.box(None, "paint_blue", (4.8, PLINTH + 0.6 + 4.4 * h, 3.6), (1.2, 0.7, 0.05), far=False)
    m.node("light_white_50_14_a", None, (0, PLINTH + 2.6, 3.4))
    m.node("light_cyan_40_10_b", None, (0, PLINTH + 0.6 + 3.4 * h + 2.6 * h, -0.8))
    _tiers(m, f, tier, [(-4.8, -4.8), (4.8, -4.8)], (-4.4, PLINTH + 0.6, 4.4))


def trade_office(m, f, h, tier):
    # office block on the right; landing pad on the left, clear above, the shuttle along z
    _hall(m, 3.2, -1.2, 4.6, 5.8, 5.0 * h, wall="steel_light", windows="glow_cyan_dim")
    m.box(None, "glass_dark", (3.2, PLINTH + 2.5 * h, 1.75), (3.6, 4.0 * h, 0.1), far=False)
    m.cyl(None, "deck", (-2.6, PLINTH, 0.4), 3.1, 3.1, 0.25, segs=16)
    m.torus(None, "glow_cyan", (-2.6, PLINTH + 0.27, 0.4), 2.7, 0.06, segs=20, sides=3)
    m.box(None, "hazard_stripe", (-2.6, PLINTH + 0.27, 0.4), (0.3, 0.04, 2.2), far=False)
    m.node("mount_landing", None, (-2.6, PLINTH + 0.25, 0.4))
    m.box(None, "paint_blue", (3.2, PLINTH + 5.0 * h + 0.7, -1.2), (2.4, 0.9, 2.4))
    m.node("light_cyan_45_12_a", None, (-2.6, PLINTH + 0.6, 3.7))
    if tier >= 1:
        _annex(m, 3.6, 4.2, 1)
    if tier >= 2:
        _annex(m, 4.2, -4.4, 2)
        _mast(m, 2.0, -3.4, PLINTH + 5.0 * h + 0.24, 3.2)


def shipyard(m, f, h, tier):
    # a bay open to -z with side walls, a gantry and a welding carriage that creeps along it
    m.box(None, "deck", (0, PLINTH + 0.1, -1.4), (6.8, 0.2, 11.6))
    m.box(None, "hazard_stripe", (0, PLINTH + 0.22, -7.0), (6.8, 0.04, 0.4), far=False)
    wall_h = 6.0 * h
    for sx in (-1, 1):
        m.box(None, "steel_mid", (sx * 4.2, PLINTH + wall_h / 2, -1.0), (1.4, wall_h, 10.0))
        m.box(None, "glow_cyan_dim", (sx * 3.48, PLINTH + 0.5, -1.0), (0.06, 0.2, 9.0), far=False)
        m.box(None, "steel_dark", (sx * 6.0, PLINTH + 1.6, -0.4), (2.0, 3.2, 7.8))
    # a low back wall with the control room, so the bay shows from the front
    m.box(None, "steel_dark", (0, PLINTH + 1.3, 4.7), (9.8, 2.6, 1.4))
    m.box(None, "glow_warm_dim", (0, PLINTH + 1.6, 5.42), (6.0, 0.3, 0.06), far=False)
    m.box(None, "paint_steelblue", (5.9, PLINTH + wall_h * 0.6, 5.4), (2.6, wall_h * 1.2, 2.6))
    m.box(None, "glass_dark", (5.9, PLINTH + wall_h * 1.05, 6.72), (2.0, 0.6, 0.04), far=False)
    gantry_y = PLINTH + wall_h + 0.4
    m.box(None, "hazard", (0, gantry_y, -1.6), (9.6, 0.6, 0.8))
    m.box(None, "hazard", (0, gantry_y, 2.4), (9.6, 0.6, 0.8))
    m.node("mount_ship", None, (0, PLINTH + 0.2, -1.2))
    welder = m.node("welder", None, (-2.2, gantry_y - 0.3, -1.6))
    m.box(welder, "steel_light", (0, -0.2, 0), (0.8, 0.4, 1.0))
    m.box(welder, "steel_dark", (0, -1.0, 0), (0.18, 1.4, 0.18))
    m.cyl(welder, "glow_cyan", (0, -1.7, 0), 0.1, 0.04, 0.3, segs=6, far=False)
    m.node("fx_sparks", welder, (0, -1.8, 0))
    y = gantry_y - 0.3
    # creeps at 0.25 units/s while welding, darts back in between
    keys = [(0.0, -2.2), (8.0, -0.2), (9.0, 1.8), (17.0, -0.2), (18.0, -2.2)]
    m.animate("work", [("welder", "translation", [t for t, _ in keys], [(x, y, -1.6) for _, x in keys])])
    m.node("light_cyan_50_12_a", None, (0, PLINTH + 3.0, 1.0))
    if tier >= 1:
        _annex(m, -5.9, 5.6, 1)
    if tier >= 2:
        _annex(m, -5.9, -6.0, 2)
        _mast(m, 5.9, 5.4, PLINTH + wall_h * 1.2, 3.4)


BUILDERS = {name: globals()[name] for name in FOOTPRINT}


def build(key, tier):
    base = key
    m = Model(key if tier == 0 else key + ("_t2", "_t3")[tier - 1], "buildings")
    f = FOOTPRINT[base]
    _plinth(m, f)
    BUILDERS[base](m, f, TIER_HEIGHT[tier], tier)
    m.info.update(base=base, tier=tier + 1, footprint=f, work=base in WORK_RULE)
    return m


def models():
    return [build(key, tier) for key in FOOTPRINT for tier in range(3)]
