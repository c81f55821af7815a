"""Props: item crates, the award medal, the colony's rocks, the building pad, the construction
crane and drone, and the cargo hauler."""
import math

import numpy as np

from mesh_kit import AXLE_X, IDENTITY, Model, hashed, quat, rock_faces

# Item kind: crate paint, glow, what the crate holds.
CRATES = {
    "resource_pack": ("paint_blue", "glow_warm", "gems"),
    "storage_refill": ("paint_steelblue", "glow_cyan", "tank"),
    "build_boost": ("hazard", "glow_warm", "gear"),
    "research_boost": ("paint_dark", "glow_purple", "atom"),
    "fleet_gift": ("paint_blue", "glow_blue", "ship"),
    "peace_shield": ("paint_steelblue", "glow_cyan", "shield"),
    "premium_time": ("paint_red", "glow_warm", "star"),
    "feature_unlock": ("paint_dark", "glow_warm", "key"),
}
CRATE_SECONDS = 3.0
LID_OPEN_AT = 0.72
MEDAL_SYMBOLS = ("star", "build", "research", "fleet", "defense", "trade", "explore", "combat", "community",
                 "rank")
CRANE_SECONDS = 14.0
HOOK_REACH = 4.27
CRANE_WHEEL = 0.42
HAULER_WHEEL = 0.29


def _rot_z(deg):
    a = math.radians(deg)
    return np.array([[math.cos(a), -math.sin(a), 0], [math.sin(a), math.cos(a), 0], [0, 0, 1]])


def _star(m, node, material, cx, cy, z0, z1, r_out, r_in):
    pent = [(cx + r_in * math.cos(math.pi / 2 + k * 2 * math.pi / 5 + math.pi / 5),
             cy + r_in * math.sin(math.pi / 2 + k * 2 * math.pi / 5 + math.pi / 5)) for k in range(5)]
    m.plate(node, material, pent, z0, z1)
    for k in range(5):
        a = math.pi / 2 + k * 2 * math.pi / 5
        tip = (cx + r_out * math.cos(a), cy + r_out * math.sin(a))
        m.plate(node, material, [tip, pent[(k - 1) % 5], pent[k]], z0, z1, far=False)


def _bar(m, node, material, cx, cy, length, width, deg, z0, z1):
    r = _rot_z(deg)[:2, :2]
    pts = [r @ np.array(p) + (cx, cy) for p in ((-length / 2, -width / 2), (length / 2, -width / 2),
                                                   (length / 2, width / 2), (-length / 2, width / 2))]
    m.plate(node, material, [tuple(p) for p in pts], z0, z1)


def crate(kind):
    paint, glow, content = CRATES[kind]
    m = Model("item_" + kind, "props")
    w, d, h = 2.4, 2.0, 1.5
    m.box(None, paint, (0, h / 2, 0), (w, h, d))
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box(None, "steel_light", (sx * (w / 2 - 0.08), h / 2, sz * (d / 2 - 0.08)), (0.22, h + 0.04, 0.22))
    m.box(None, glow, (0, h * 0.55, d / 2 + 0.01), (w * 0.7, 0.12, 0.04))
    m.box(None, glow, (0, h * 0.55, -d / 2 - 0.01), (w * 0.7, 0.12, 0.04))
    m.box(None, "steel_dark", (0, 0.06, 0), (w + 0.1, 0.12, d + 0.1))
    m.box(None, "glow_" + glow.split("_")[1] + "_dim", (0, h - 0.05, 0), (w - 0.5, 0.06, d - 0.5))
    lid = m.node("lid", None, (0, h, -d / 2))
    m.box(lid, paint, (0, 0.1, d / 2), (w + 0.08, 0.2, d + 0.08))
    m.box(lid, "steel_light", (0, 0.21, d / 2), (w * 0.5, 0.04, d * 0.5))
    m.box(lid, glow, (0, 0.22, d - 0.1), (w * 0.4, 0.04, 0.06))
    m.node("mount_glow", None, (0, h + 0.35, 0))
    holder = m.node("content", None, (0, 0.3, 0), scale=1.4)
    m.node("mount_content", holder, (0, 0.5, 0))
    if content == "gems":
        for i, (x, z) in enumerate(((-0.3, 0), (0.3, 0.1), (0, -0.25))):
            m.cyl(holder, "crystal", (x, 0, z), 0.18, 0.0, 0.9 + 0.2 * i, segs=6)
    elif content == "tank":
        m.cyl(holder, "paint_white", (0, 0, 0), 0.32, 0.32, 0.9, segs=12)
        m.cyl(holder, glow, (0, 0.5, 0), 0.34, 0.34, 0.12, segs=12)
    elif content == "gear":
        m.cyl(holder, "steel_light", (0, 0.4, -0.1), 0.45, 0.45, 0.2, axis=(0, 0, 1), segs=12)
        for k in range(6):
            a = k * math.pi / 3
            m.box(holder, "steel_light", (0.5 * math.cos(a), 0.4 + 0.5 * math.sin(a), 0), (0.18, 0.18, 0.2),
                  rot=_rot_z(math.degrees(a)))
        m.cyl(holder, glow, (0, 0.4, 0.1), 0.15, 0.15, 0.04, axis=(0, 0, 1), segs=8)
    elif content == "atom":
        m.sphere(holder, glow, (0, 0.45, 0), 0.2, segs=10, rings=5)
        for k in range(3):
            a = math.radians(60 * k)
            m.torus(holder, "steel_light", (0, 0.45, 0), 0.42, 0.03, axis=(math.cos(a), 0.5, math.sin(a)),
                    segs=16, sides=4)
    elif content == "ship":
        m.loft(holder, "paint_steelblue", [(-0.6, [(0, 0.42), (0.02, 0.4), (-0.02, 0.4)]),
                                           (0.5, [(0, 0.62), (0.35, 0.38), (-0.35, 0.38)])])
        m.box(holder, glow, (0, 0.45, 0.5), (0.3, 0.12, 0.04))
    elif content == "shield":
        m.plate(holder, glow, [(-0.4, 0.8), (0.4, 0.8), (0.4, 0.4), (0, 0.0), (-0.4, 0.4)], -0.05, 0.05)
    elif content == "star":
        _star(m, holder, glow, 0, 0.45, -0.06, 0.06, 0.45, 0.2)
    else:  # key
        m.torus(holder, glow, (-0.25, 0.5, 0), 0.18, 0.05, axis=(0, 0, 1), segs=12, sides=4)
        m.box(holder, glow, (0.15, 0.5, 0), (0.6, 0.08, 0.08))
        m.box(holder, glow, (0.35, 0.42, 0), (0.08, 0.16, 0.08))
    m.node("light_" + glow.split("_")[1] + "_45_20_a", None, (0, h + 0.2, 0.2))
    lid_keys = [(0.0, 0), (0.2, -8), (0.5, -100), (0.62, -112), (0.72, -106), (CRATE_SECONDS, -106)]
    rise = [(0.0, 0.3), (0.55, 0.3), (1.2, h + 0.15), (1.6, h + 0.05), (CRATE_SECONDS, h + 0.05)]
    m.animate("open", [
        ("lid", "rotation", [t for t, _ in lid_keys], [quat((1, 0, 0), a) for _, a in lid_keys]),
        ("content", "translation", [t for t, _ in rise], [(0, y, 0) for _, y in rise]),
        ("content", "rotation", [0.0, 1.0, 2.0, CRATE_SECONDS],
         [IDENTITY, quat((0, 1, 0), 120), quat((0, 1, 0), 240), quat((0, 1, 0), 360)])])
    m.info.update(item=kind)
    return m


def _symbol(m, name, node):
    z0, z1, mat = 0.17, 0.25, "glow_cyan"
    if name == "star":
        _star(m, node, mat, 0, 0.15, z0, z1, 0.85, 0.36)
    elif name == "build":
        _bar(m, node, mat, -0.1, -0.1, 1.3, 0.2, 45, z0, z1)
        _bar(m, node, mat, 0.3, 0.35, 0.75, 0.32, -45, z0, z1)
    elif name == "research":
        m.cyl(node, mat, (0, 0.1, z0), 0.18, 0.18, z1 - z0, axis=(0, 0, 1), segs=10)
        for k in range(3):
            a = math.radians(60 * k)
            ax = (math.sin(a) * 0.45, math.cos(a) * 0.45, 1.0)
            m.torus(node, mat, (0, 0.1, 0.21), 0.65, 0.04, axis=ax, segs=18, sides=4)
    elif name == "fleet":
        m.plate(node, mat, [(0, 0.85), (0.32, -0.5), (-0.32, -0.5)], z0, z1)
        m.plate(node, mat, [(0.2, -0.1), (0.7, -0.6), (0.3, -0.6)], z0, z1)
        m.plate(node, mat, [(-0.2, -0.1), (-0.3, -0.6), (-0.7, -0.6)], z0, z1)
    elif name == "defense":
        m.plate(node, mat, [(-0.6, 0.7), (0.6, 0.7), (0.6, 0.0), (0, -0.75), (-0.6, 0.0)], z0, z1)
    elif name == "trade":
        for s in (1, -1):
            y = 0.3 * s
            _bar(m, node, mat, -0.1 * s, y, 0.9, 0.16, 0, z0, z1)
            m.plate(node, mat, [(0.35 * s, y + 0.28), (0.75 * s, y), (0.35 * s, y - 0.28)], z0, z1)
    elif name == "explore":
        m.plate(node, mat, [(0, 0.9), (0.22, 0.1), (0, -0.7), (-0.22, 0.1)], z0, z1)
        m.plate(node, mat, [(0.7, 0.1), (0, 0.26), (-0.7, 0.1), (0, -0.06)], z0 + 0.01, z1 - 0.01)
    elif name == "combat":
        _bar(m, node, mat, 0, 0.1, 1.5, 0.14, 50, z0, z1)
        _bar(m, node, mat, 0, 0.1, 1.5, 0.14, -50, z0 + 0.005, z1 + 0.005)
        _bar(m, node, mat, 0, -0.25, 0.7, 0.12, 0, z0 + 0.01, z1 + 0.01)
    elif name == "community":
        for x, y in ((-0.45, -0.1), (0.45, -0.1), (0, 0.4)):
            m.cyl(node, mat, (x, y, z0), 0.26, 0.26, z1 - z0, axis=(0, 0, 1), segs=12)
    else:  # rank: chevrons above the number
        for k in range(3):
            y = 0.75 - 0.3 * k
            _bar(m, node, mat, -0.26, y, 0.62, 0.14, -30, z0, z1)
            _bar(m, node, mat, 0.26, y, 0.62, 0.14, 30, z0, z1)


def medal():
    m = Model("award_medal", "props")
    m.node("mount_centre", None, (0, 0, 0))
    m.cyl(None, "hazard", (0, 0, -0.16), 1.62, 1.62, 0.32, axis=(0, 0, 1), segs=28)
    m.torus(None, "steel_light", (0, 0, 0), 1.78, 0.15, axis=(0, 0, 1), segs=32, sides=6, far=True)
    m.torus(None, "glow_cyan_dim", (0, 0, 0.17), 1.3, 0.035, axis=(0, 0, 1), segs=32, sides=4)
    m.torus(None, "steel_light", (0, 1.95, 0), 0.12, 0.05, axis=(1, 0, 0), segs=10, sides=4, far=True)
    m.plate(None, "hazard", [(0, -2.12), (0.16, -1.88), (-0.16, -1.88)], -0.08, 0.08)
    for name in MEDAL_SYMBOLS:
        _symbol(m, name, m.node("sym_" + name))
    wings = m.node("wings")
    for s in (1, -1):
        m.plate(wings, "steel_light", [(1.55 * s, 0.75), (2.95 * s, 1.15), (2.7 * s, 0.35), (1.6 * s, -0.1)],
                -0.12, 0.04)
        m.plate(wings, "hazard", [(1.6 * s, -0.1), (2.7 * s, 0.35), (2.4 * s, -0.45), (1.55 * s, -0.75)],
                -0.1, 0.03)
        m.box(wings, "glow_cyan", (2.3 * s, 0.5, 0.05), (0.5, 0.06, 0.04), rot=_rot_z(16 * s))
    crest = m.node("crest")
    m.plate(crest, "hazard", [(0, 3.05), (0.5, 2.55), (0.42, 1.95), (-0.42, 1.95), (-0.5, 2.55)], -0.1, 0.1)
    m.plate(crest, "glow_cyan", [(0, 2.8), (0.18, 2.5), (0, 2.2), (-0.18, 2.5)], 0.1, 0.15)
    m.node("mount_label", None, (0, -0.92, 0.26))
    m.info.update(half=(1.95, 2.12), wings=2.95, crest=3.05)
    return m


def rocks():
    m = Model("rocks", "props")
    for i, name in enumerate("abcdefg"):
        big = i < 3
        r = (1.3 + 0.25 * i) if big else (0.45 + 0.08 * i)
        node = m.node("rock_" + name, None, (i * 3.2 - 9.6, 0, 0))
        squash = (1.0 + 0.2 * hashed(name, "x"), 0.55 + 0.25 * hashed(name, "y"), 1.0)
        m.add(node, "rock", rock_faces((0, 0.2 * r, 0), r, 100 + i, squash, detail=2 if big else 1))
    return m


def build_pad():
    m = Model("build_pad", "props")
    m.cyl(None, "rock", (0, 0, 0), 6.0, 5.5, 0.5, segs=12)
    for i in range(5):
        a = i * 2 * math.pi / 5 + 0.3
        m.add(None, "rock", rock_faces((math.cos(a) * 4.8, 0.3, math.sin(a) * 4.8), 1.0, 200 + i,
                                       (1.2, 0.45, 1.0), detail=1))
    m.cyl(None, "deck", (0, 0.5, 0), 5.4, 5.3, 0.22, segs=16)
    m.cyl(None, "concrete", (0, 0.72, 0), 4.2, 4.2, 0.05, segs=16)
    m.torus(None, "hazard_stripe", (0, 0.74, 0), 4.8, 0.12, segs=24, sides=3)
    for k in range(4):
        a = k * math.pi / 2 + math.pi / 4
        m.box(None, "glow_cyan_dim", (math.cos(a) * 5.0, 0.74, math.sin(a) * 5.0), (0.4, 0.06, 0.4))
    return m


def _wheel(m, name, pos, radius, width):
    node = m.node(name, None, pos, AXLE_X)
    m.cyl(node, "rubber", (0, -width / 2, 0), radius, radius, width, segs=12)
    m.cyl(node, "steel_light", (0, -width / 2 - 0.01, 0), radius * 0.5, radius * 0.5, width + 0.02, segs=8,
          far=False)
    return node


def crane():
    m = Model("build_crane", "props")
    r = CRANE_WHEEL
    m.box(None, "steel_dark", (0, r + 0.3, 0.2), (1.9, 0.5, 4.2))
    m.box(None, "hazard", (0, r + 0.75, 0.7), (1.8, 0.4, 2.8))
    m.box(None, "hazard_stripe", (0, r + 0.3, 2.32), (1.9, 0.3, 0.06))
    m.box(None, "paint_dark", (0, r + 1.0, -1.3), (1.6, 1.1, 1.2))
    m.box(None, "glass_dark", (0, r + 1.2, -1.91), (1.3, 0.5, 0.04))
    m.box(None, "glow_white", (0.6, r + 0.45, -1.92), (0.25, 0.12, 0.04))
    m.box(None, "glow_white", (-0.6, r + 0.45, -1.92), (0.25, 0.12, 0.04))
    blink = m.node("blink_warn", None, (0.5, r + 1.62, -1.3))
    m.box(blink, "glow_warm", (0, 0, 0), (0.2, 0.14, 0.2))
    for i, (x, z) in enumerate(((1.05, -1.3), (-1.05, -1.3), (1.05, 1.5), (-1.05, 1.5))):
        _wheel(m, "roll_" + "abcd"[i], (x, r, z), r, 0.32)
    legs = []
    for i, (sx, z) in enumerate(((1, -0.5), (-1, -0.5), (1, 1.9), (-1, 1.9))):
        name = "leg_" + "abcd"[i]
        leg = m.node(name, None, (sx * 0.8, r + 0.4, z))
        m.box(leg, "steel_light", (sx * 0.1, 0, 0), (0.5, 0.16, 0.2))
        m.box(leg, "steel_mid", (sx * 0.3, -0.35, 0), (0.14, 0.6, 0.14))
        legs.append((name, sx, z))
    slew_y, slew_z = r + 0.95, 0.9
    slew = m.node("slew", None, (0, slew_y, slew_z), quat((0, 1, 0), 90))
    m.cyl(slew, "steel_mid", (0, 0, 0), 0.7, 0.7, 0.35, segs=12)
    m.box(slew, "paint_dark", (0.4, 0.6, 0), (0.9, 0.7, 1.0))
    pivot = np.array([-0.35, 0.75, 0])
    reach_x = -math.sqrt(HOOK_REACH ** 2 - slew_z ** 2)  # hook x in the slew frame at work
    elev = math.radians(28)
    boom_len = (pivot[0] - reach_x) / math.cos(elev)
    boom = m.node("boom", slew, tuple(pivot))
    m.box(boom, "hazard", (-boom_len / 2, 0, 0), (boom_len + 0.3, 0.3, 0.36))
    m.box(boom, "steel_dark", (-boom_len, -0.12, 0), (0.3, 0.3, 0.3))
    hook = m.node("mount_hook", slew, (0, 0, 0))
    m.box(hook, "steel_light", (0, 0.1, 0), (0.3, 0.2, 0.2))
    m.cyl(hook, "hazard", (0, -0.15, 0), 0.04, 0.12, 0.2, segs=6)
    cable = m.node("cable", hook, (0, 0.2, 0))
    m.box(cable, "steel_dark", (0, 0.5, 0), (0.04, 1.0, 0.04))
    m.node("mount_stack", None, (-1.9, 0, 2.6))

    def tip(e):
        return pivot + np.array([-math.cos(e) * boom_len, math.sin(e) * boom_len, 0])

    # The work cycle swings the hook over the stack mark, lowers it onto the stack, lifts the new
    # part off at 7.1 and swings it back out over the hull by 8.8.
    stack = np.array([-1.9, 0.0, 2.6]) - np.array([0.0, 0.0, slew_z])
    stack_r = math.hypot(stack[0], stack[2])
    stack_yaw = math.degrees(math.atan2(stack[2], -stack[0]))
    stack_elev = math.acos((stack_r + pivot[0]) / boom_len)
    stack_drop = tip(stack_elev)[1] - 0.25 - (0.75 - slew_y)  # hook 0.75 above the ground
    stack_lift = stack_elev / elev
    # yaw of the slew (degrees), boom elevation (share of elev), hook drop below the tip
    yaw = [(0, 90), (1.2, 90), (3.2, 0), (4.6, 0), (5.6, stack_yaw), (7.3, stack_yaw), (8.6, 0), (11, 0),
           (12.2, 0), (13.6, 90), (14, 90)]
    lift = [(0, 0.0), (1.0, 0.0), (3.6, 1.0), (4.6, 1.0), (5.6, stack_lift), (7.3, stack_lift), (8.6, 1.0),
            (11, 1.0), (11.6, 1.0), (13.2, 0.0), (14, 0.0)]
    drop = [(0, 0.25), (3.6, 0.25), (4.0, 0.9), (5.6, 0.9), (6.4, stack_drop), (7.1, stack_drop), (7.8, 1.1),
            (9.4, 1.1), (10.6, 0.9), (11.0, 0.9), (11.6, 0.25), (14, 0.25)]
    times = sorted({t for t, _ in yaw} | {t for t, _ in lift} | {t for t, _ in drop} |
                   {round(0.25 * k, 2) for k in range(57)})

    def at(keys, t):
        return float(np.interp(t, [k for k, _ in keys], [v for _, v in keys]))

    hook_pos, cable_scale = [], []
    for t in times:
        p = tip(elev * at(lift, t))
        d = at(drop, t)
        hook_pos.append((p[0], p[1] - d - 0.25, 0))
        cable_scale.append((1, d + 0.05, 1))
    leg_keys = [(0, 0.0), (0.8, 0.0), (2.0, 1.0), (12.0, 1.0), (13.2, 0.0), (14, 0.0)]
    channels = [("slew", "rotation", times, [quat((0, 1, 0), at(yaw, t)) for t in times]),
                ("boom", "rotation", times, [quat((0, 0, 1), -math.degrees(elev) * at(lift, t)) for t in times]),
                ("mount_hook", "translation", times, hook_pos),
                ("cable", "scale", times, cable_scale)]
    for name, sx, z in legs:
        channels.append((name, "translation", times,
                         [(sx * (0.8 + 0.6 * at(leg_keys, t)), r + 0.4 - 0.16 * at(leg_keys, t), z)
                          for t in times]))
    m.animate("work", channels)
    # rest pose = the pose at time 0
    hook.translation = tuple(hook_pos[0])
    m.info.update(wheel=r, reach=HOOK_REACH)
    return m


def drone():
    m = Model("build_drone", "props")
    m.sphere(None, "paint_white", (0, 0, 0), 0.34, segs=12, rings=6, scale=(1, 0.7, 1.3))
    m.box(None, "glow_cyan", (0, 0.04, -0.42), (0.22, 0.08, 0.04))
    for i, (sx, sz) in enumerate(((1, -1), (-1, -1), (1, 1), (-1, 1))):
        m.box(None, "steel_mid", (sx * 0.32, 0.05, sz * 0.32), (0.5, 0.06, 0.08),
              rot=np.array([[math.cos(math.pi / 4 * sx * sz), 0, math.sin(math.pi / 4 * sx * sz)], [0, 1, 0],
                            [-math.sin(math.pi / 4 * sx * sz), 0, math.cos(math.pi / 4 * sx * sz)]]))
        m.torus(None, "hazard", (sx * 0.55, 0.1, sz * 0.55), 0.3, 0.03, segs=14, sides=4)
        rotor = m.node("spin_rotor_" + "abcd"[i], None, (sx * 0.55, 0.12, sz * 0.55))
        m.cyl(rotor, "steel_dark", (0, -0.03, 0), 0.05, 0.05, 0.08, segs=6)
        m.box(rotor, "steel_light", (0, 0.02, 0), (0.52, 0.015, 0.06))
        m.box(rotor, "steel_light", (0, 0.02, 0), (0.06, 0.015, 0.52))
    # The welding arm runs forward over the nose to the tool tip.
    m.cyl(None, "steel_dark", (0, 0.15, -0.25), 0.04, 0.03, 0.43, axis=(0, 0, -1), segs=6)
    m.cyl(None, "steel_light", (0, 0.15, -0.68), 0.03, 0.012, 0.06, axis=(0, 0, -1), segs=6)
    m.node("mount_tool", None, (0, 0.15, -0.74))
    m.cyl(None, "steel_dark", (0, -0.2, 0), 0.05, 0.05, 0.2, axis=(0, -1, 0), segs=6)
    m.node("mount_load", None, (0, -0.42, 0))
    return m


def hauler():
    m = Model("hauler", "props")
    r = HAULER_WHEEL
    m.box(None, "steel_dark", (0, r + 0.08, 0), (1.0, 0.22, 2.6))
    m.box(None, "hazard", (0, r + 0.5, -0.9), (1.05, 0.64, 0.8))
    m.box(None, "glass_dark", (0, r + 0.62, -1.31), (0.84, 0.3, 0.03))
    m.box(None, "glow_white", (0.36, r + 0.3, -1.31), (0.18, 0.08, 0.03))
    m.box(None, "glow_white", (-0.36, r + 0.3, -1.31), (0.18, 0.08, 0.03))
    m.box(None, "glow_red_dim", (0, r + 0.3, 1.31), (0.7, 0.06, 0.03))
    m.box(None, "steel_mid", (0, r + 0.22, 0.4), (1.05, 0.06, 1.75))
    for sx in (-1, 1):
        m.box(None, "steel_light", (sx * 0.5, r + 0.36, 0.4), (0.05, 0.22, 1.75))
    for i, (x, z) in enumerate(((0.5, -0.85), (-0.5, -0.85), (0.5, 0.85), (-0.5, 0.85))):
        _wheel(m, "wheel_" + "abcd"[i], (x, r, z), r, 0.2)
    bed = (0, r + 0.25, 0.4)
    ore = m.node("cargo_ore", None, bed)
    for i, (x, z) in enumerate(((-0.2, -0.4), (0.2, 0.1), (-0.1, 0.5))):
        m.add(ore, "ore", rock_faces((x, 0.2, z), 0.32, 300 + i, (1.0, 0.7, 1.0), detail=1))
    crystal = m.node("cargo_crystal", None, bed)
    for i, (x, z) in enumerate(((-0.2, -0.4), (0.25, 0.0), (-0.15, 0.5), (0.2, 0.6))):
        m.cyl(crystal, "crystal", (x, 0, z), 0.14, 0.0, 0.6 + 0.1 * (i % 2), axis=(x, 1, 0), segs=6)
    tank = m.node("cargo_tank", None, bed)
    m.cyl(tank, "paint_white", (0, 0.35, -0.75), 0.33, 0.33, 1.5, axis=(0, 0, 1), segs=12)
    m.cyl(tank, "glow_cyan_dim", (0, 0.35, -0.1), 0.345, 0.345, 0.14, axis=(0, 0, 1), segs=12)
    box = m.node("cargo_crate", None, bed)
    m.box(box, "hazard", (0, 0.25, -0.35), (0.8, 0.5, 0.6))
    m.box(box, "paint_blue", (0.1, 0.2, 0.4), (0.6, 0.4, 0.6))
    m.info.update(wheel=r)
    return m


def models():
    return [crate(k) for k in CRATES] + [medal(), rocks(), build_pad(), crane(), drone(), hauler()]
