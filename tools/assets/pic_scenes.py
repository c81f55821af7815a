"""Large pictures: the colony surfaces (terrain with the road network and building pads) and the
space scenes of the launch pictures. Everything is computed with numpy from seeded noise.
"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from pic_canvas import rgb

# Road network of the colony picture, in percent of the picture's width and height: pads (building
# slots, four junctions, the harbour pad last), roads as pad pairs, and the bend points of roads.
PADS = [(44.6, 6.5), (56.9, 7.5), (47.2, 19.5), (56.1, 20.8), (28.3, 28.0), (47.8, 30.6),
        (62.8, 32.0), (70.8, 32.7), (78.5, 34.9), (79.1, 44.5), (46.3, 40.6), (55.9, 40.7),
        (26.7, 48.9), (35.4, 46.4), (51.5, 52.9), (66.4, 50.4), (74.1, 55.7), (82.2, 59.4),
        (24.5, 63.4), (30.0, 81.1), (83.2, 70.4), (65.5, 76.4), (74.1, 80.7), (50.8, 68.5)]
JUNCTIONS = {13, 17, 18, 22}
HARBOUR = 23
EDGES = [(0, 2), (1, 3), (2, 3), (2, 5), (3, 6), (4, 5), (4, 12), (5, 10), (6, 7), (6, 11), (7, 8),
         (8, 9), (9, 16), (10, 11), (10, 13), (10, 14), (11, 15), (12, 13), (12, 18), (13, 14),
         (14, 23), (15, 14), (15, 16), (16, 17), (17, 20), (18, 19), (19, 23), (20, 22), (21, 23),
         (21, 22)]
VIAS = {
    (0, 2): [(46.7, 13.6), (44.2, 15.5)],
    (1, 3): [(56.1, 11.6), (59.4, 13.1), (61.2, 20.5)],
    (2, 3): [(46.0, 14.6), (48.1, 12.6), (53.9, 10.9), (59.4, 13.0), (60.7, 20.4)],
    (2, 5): [(41.6, 20.0), (41.6, 27.7), (40.0, 29.2), (42.9, 32.3)],
    (3, 6): [(61.3, 20.8), (61.8, 23.9), (66.7, 26.4)],
    (4, 5): [(30.0, 37.6), (35.1, 37.5), (37.3, 34.4), (37.8, 31.2), (39.9, 28.7), (43.6, 32.4)],
    (4, 12): [(29.4, 37.8), (25.7, 42.8), (22.9, 48.0)],
    (5, 10): [(43.1, 32.6), (43.4, 35.9), (42.1, 37.2), (42.4, 40.8)],
    (6, 7): [(66.7, 26.3), (68.3, 28.5), (70.8, 28.7)],
    (6, 11): [(61.6, 29.5), (59.1, 28.4), (56.9, 30.1), (54.0, 34.7), (58.3, 36.7)],
    (7, 8): [(70.9, 28.7), (73.6, 28.3)],
    (9, 16): [(78.7, 34.8), (76.3, 32.3), (75.1, 30.7), (73.3, 28.7), (68.3, 28.4), (66.5, 26.3),
              (61.6, 23.9), (53.8, 35.1), (58.3, 36.6), (61.3, 39.4), (64.9, 43.0), (72.4, 43.9),
              (73.5, 47.9), (76.9, 51.3)],
    (10, 11): [(41.9, 41.3), (41.7, 38.5), (43.8, 36.0), (51.9, 36.5), (54.2, 35.1), (57.9, 36.6)],
    (10, 13): [(41.6, 41.1)],
    (10, 14): [(41.6, 40.9), (35.3, 46.4), (36.2, 52.3), (37.2, 53.1), (37.4, 56.4), (39.4, 60.9),
               (44.1, 63.4), (46.6, 60.5), (51.2, 60.3)],
    (11, 15): [(58.3, 37.0), (61.0, 39.8), (63.6, 43.3), (61.5, 47.6)],
    (12, 13): [(36.0, 51.9)],
    (12, 18): [(36.3, 52.0), (37.5, 53.4), (37.1, 56.1), (38.2, 59.9), (42.3, 64.2), (38.4, 66.3),
               (31.0, 66.0), (27.7, 66.4)],
    (13, 14): [(36.0, 52.1), (37.7, 53.7), (37.4, 56.4), (38.4, 60.3), (42.4, 64.5), (45.1, 63.0),
               (47.8, 60.1), (51.3, 60.0)],
    (15, 14): [(61.0, 49.8), (60.0, 54.8), (58.1, 56.9), (55.0, 60.4), (51.4, 60.1)],
    (15, 16): [(61.3, 47.4), (65.2, 43.0), (72.7, 43.5), (73.3, 47.7), (76.9, 51.4)],
    (16, 17): [(76.7, 51.2), (82.0, 53.9)],
    (17, 20): [(82.5, 64.2)],
    (18, 19): [(27.5, 66.3), (30.9, 66.1), (38.3, 66.5), (42.1, 64.2), (43.8, 65.1), (46.7, 70.2)],
    (19, 23): [(38.5, 76.5)],
    (20, 22): [(77.8, 67.7), (72.1, 67.3), (66.9, 75.9)],
    (21, 23): [(71.8, 67.0), (67.3, 64.9), (64.0, 67.2), (58.5, 67.1)],
}

SURFACE_ASPECT = 1.709     # height over width of the colony picture


def fbm(width, height, seed, octaves=6, base=4, persistence=0.5):
    """Fractal value noise in 0..1 of the given size."""
    rng = np.random.default_rng(seed)
    total = np.zeros((height, width), np.float32)
    amplitude, weight = 1.0, 0.0
    for octave in range(octaves):
        cells = base * 2 ** octave
        gw = max(2, cells + 1)
        gh = max(2, int(cells * height / width) + 1)
        grid = rng.random((gh, gw)).astype(np.float32)
        layer = Image.fromarray(grid, "F").resize((width, height), Image.BICUBIC)
        total += np.asarray(layer, np.float32) * amplitude
        weight += amplitude
        amplitude *= persistence
    total /= weight
    lo, hi = np.percentile(total, 0.5), np.percentile(total, 99.5)
    return np.clip((total - lo) / (hi - lo), 0.0, 1.0)


def smooth(values, factor):
    """A blurred copy of a float array (reduced by `factor`, then enlarged again)."""
    height, width = values.shape
    image = Image.fromarray(values.astype(np.float32), "F")
    small = image.resize((max(1, width // factor), max(1, height // factor)), Image.BOX)
    return np.asarray(small.resize((width, height), Image.BICUBIC), np.float32)


def ramp(values, stops):
    """Maps 0..1 values through colour stops [(position, colour), ...] to an RGB array."""
    positions = np.array([p for p, _ in stops], np.float32)
    colours = np.array([rgb(c) for _, c in stops], np.float32)
    out = np.empty(values.shape + (3,), np.float32)
    for channel in range(3):
        out[..., channel] = np.interp(values, positions, colours[:, channel])
    return out


def hillshade(height, strength):
    gy, gx = np.gradient(height)
    light = -(gx * -0.7 + gy * -0.7)  # lit from the upper left
    return np.clip(1.0 + light * strength, 0.55, 1.45)[..., None]


def to_image(array):
    return Image.fromarray((np.clip(array, 0, 1) * 255 + 0.5).astype(np.uint8), "RGB")


def soft_mask(width, height, draw, blur):
    mask = Image.new("L", (width, height), 0)
    draw(ImageDraw.Draw(mask))
    if blur > 0:
        mask = mask.filter(ImageFilter.GaussianBlur(blur))
    return np.asarray(mask, np.float32) / 255.0


def paint(base, mask, colour, opacity=1.0):
    a = (mask * opacity)[..., None]
    return base * (1 - a) + np.asarray(rgb(colour), np.float32) * a


def glow_add(base, mask, colour, strength):
    return np.minimum(base + mask[..., None] * np.asarray(rgb(colour), np.float32) * strength, 1.0)


def road_paths(width, height):
    paths = []
    for a, b in EDGES:
        points = [PADS[a]] + VIAS.get((a, b), []) + [PADS[b]]
        paths.append([(x * width / 100.0, y * height / 100.0) for x, y in points])
    return paths


SURFACES = {
    "class_m": {
        "seed": 11,
        "ground": [(0.0, "#0e2630"), (0.3, "#143236"), (0.34, "#1c3834"), (0.5, "#233f34"),
                   (0.68, "#2f4838"), (0.82, "#424a40"), (1.0, "#5a5e58")],
        "water": 0.31, "water_colour": "#0c2c44", "clearing": "#3a4a3e",
        "detail": "#4a6a48", "lava": None,
    },
    "ice": {
        "seed": 23,
        "ground": [(0.0, "#1a3250"), (0.3, "#2e4e6e"), (0.5, "#4a6a8a"), (0.7, "#6a88a4"),
                   (0.88, "#8ea6be"), (1.0, "#acbed0")],
        "water": 0.22, "water_colour": "#16304e", "clearing": "#6a8098",
        "detail": "#c8d8e8", "lava": None,
    },
    "volcanic": {
        "seed": 37,
        "ground": [(0.0, "#120e0e"), (0.35, "#1f1817"), (0.6, "#2e2422"), (0.8, "#443632"),
                   (1.0, "#5c4a42")],
        "water": None, "water_colour": None, "clearing": "#3a302c",
        "detail": "#6b5447", "lava": "#ff6a1f",
    },
}


def surface(kind, width):
    """The colony picture of one surface kind (RGB)."""
    spec = SURFACES[kind]
    height = int(round(width * SURFACE_ASPECT))
    seed = spec["seed"]
    terrain = fbm(width, height, seed, octaves=6, base=3, persistence=0.45)
    fine = fbm(width, height, seed + 1, octaves=4, base=40, persistence=0.6)
    paths = road_paths(width, height)
    u = width / 100.0

    # The colony's ground is levelled: raise the low land (no water) under pads and roads.
    def colony_area(d):
        for x, y in PADS:
            r = 6.5 * u
            d.ellipse([x * u - r, y * height / 100 - r * 0.8, x * u + r, y * height / 100 + r * 0.8],
                      fill=255)
        for path in paths:
            d.line(path, fill=255, width=int(4 * u), joint="curve")

    level = soft_mask(width, height, colony_area, 3.5 * u)
    flat = 0.55
    terrain = terrain * (1 - level * 0.85) + flat * level * 0.85
    colour = ramp(terrain * 0.92 + fine * 0.08, spec["ground"])
    relief = smooth(terrain, 3)
    colour *= hillshade(relief * 40 + fine * 1.2, 6.0)

    if spec["water"] is not None:
        water = np.clip((spec["water"] - terrain) / 0.03, 0, 1)
        depth = np.clip((spec["water"] - terrain) / 0.2, 0, 1)[..., None]
        wcol = np.asarray(rgb(spec["water_colour"]), np.float32) * (1.0 - 0.45 * depth)
        shine = fine[..., None] * 0.06
        colour = colour * (1 - water[..., None]) + (wcol + shine) * water[..., None]
        shore = np.clip(1 - np.abs(spec["water"] + 0.012 - terrain) / 0.012, 0, 1)
        colour = glow_add(colour, shore * (1 - level), "ACCENT", 0.12)

    # fine detail: vegetation, frost or ash speckle
    speckle = np.clip((fine - 0.6) / 0.4, 0, 1) * (1 - level * 0.7)
    colour = paint(colour, speckle, spec["detail"], 0.16)

    rng = np.random.default_rng(seed + 5)
    if kind == "ice":
        cracks = np.abs(fbm(width, height, seed + 7, octaves=5, base=6) - 0.5)
        crack = np.clip(1 - cracks / 0.018, 0, 1) * (1 - level)
        colour = paint(colour, crack, "#0f2440", 0.55)
        colour = glow_add(colour, np.clip(1 - cracks / 0.05, 0, 1) * (1 - level), "CRYSTAL", 0.06)
    if spec["lava"]:
        veins = np.abs(fbm(width, height, seed + 7, octaves=5, base=5) - 0.5)
        away = np.clip(1 - level * 1.6, 0, 1)
        lava = np.clip(1 - veins / 0.02, 0, 1) * away
        halo = np.clip(1 - veins / 0.08, 0, 1) * away
        colour = glow_add(colour, halo ** 2, spec["lava"], 0.35)
        colour = paint(colour, lava, "#ffb347", 0.9)

    # craters away from the colony
    def craters(d):
        for _ in range(26 if kind == "volcanic" else 12):
            x, y = rng.random() * width, rng.random() * height
            r = (0.8 + rng.random() * 3.2) * u
            d.ellipse([x - r, y - r * 0.8, x + r, y + r * 0.8], outline=255, width=max(2, int(r / 4)))

    rims = soft_mask(width, height, craters, 0.25 * u) * (1 - level)
    colour = paint(colour, rims, "#000000", 0.22)

    # cleared and paved ground under the colony
    def clearings(d):
        for x, y in PADS:
            r = 5.0 * u
            d.ellipse([x * u - r, y * height / 100 - r * 0.62, x * u + r, y * height / 100 + r * 0.62],
                      fill=255)

    clear = soft_mask(width, height, clearings, 1.6 * u)
    colour = paint(colour, clear, spec["clearing"], 0.55)

    # roads: shoulder, surface, edge lines
    shoulder = soft_mask(width, height, lambda d: [d.line(p, fill=255, width=int(2.1 * u),
                                                          joint="curve") for p in paths], 0.4 * u)
    surface_mask = soft_mask(width, height, lambda d: [d.line(p, fill=255, width=int(1.35 * u),
                                                              joint="curve") for p in paths], 0.08 * u)
    inner = soft_mask(width, height, lambda d: [d.line(p, fill=255, width=int(1.05 * u),
                                                       joint="curve") for p in paths], 0.08 * u)
    colour = paint(colour, shoulder, "#0b0f16", 0.45)
    colour = paint(colour, surface_mask, "#4a5668", 0.9)
    colour = paint(colour, inner, "#1d2431", 1.0)

    # pads for the buildings, junctions and the harbour
    pad_img = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    d = ImageDraw.Draw(pad_img)
    for index, (px, py) in enumerate(PADS):
        x, y = px * u, py * height / 100
        if index == HARBOUR:
            rx = 5.6 * u
            ry = rx * 0.58
            d.ellipse([x - rx - 4, y - ry - 4, x + rx + 4, y + ry + 4], fill=(10, 14, 20, 140))
            d.ellipse([x - rx, y - ry, x + rx, y + ry], fill=(46, 56, 72, 255),
                      outline=(120, 140, 170, 255), width=max(2, int(0.25 * u)))
            d.ellipse([x - rx * 0.72, y - ry * 0.72, x + rx * 0.72, y + ry * 0.72],
                      outline=(255, 179, 71, 200), width=max(2, int(0.3 * u)))
            w = rx * 0.28
            for dx in (-w, w):
                d.line([(x + dx, y - ry * 0.4), (x + dx, y + ry * 0.4)], fill=(255, 179, 71, 220),
                       width=max(2, int(0.45 * u)))
            d.line([(x - w, y), (x + w, y)], fill=(255, 179, 71, 220), width=max(2, int(0.45 * u)))
        elif index in JUNCTIONS:
            rx = 1.7 * u
            d.ellipse([x - rx, y - rx * 0.6, x + rx, y + rx * 0.6], fill=(29, 36, 49, 255),
                      outline=(74, 86, 104, 255), width=max(2, int(0.2 * u)))
        else:
            rx = 3.4 * u
            ry = rx * 0.58
            d.ellipse([x - rx - 3, y - ry - 3, x + rx + 3, y + ry + 3], fill=(8, 12, 18, 120))
            d.ellipse([x - rx, y - ry, x + rx, y + ry], fill=(38, 47, 62, 255),
                      outline=(86, 100, 124, 255), width=max(2, int(0.22 * u)))
            d.ellipse([x - rx * 0.78, y - ry * 0.78, x + rx * 0.78, y + ry * 0.78],
                      outline=(0, 225, 255, 70), width=max(1, int(0.15 * u)))
    pads = np.asarray(pad_img, np.float32) / 255.0
    colour = colour * (1 - pads[..., 3:4]) + pads[..., :3] * pads[..., 3:4]

    # harbour lights
    lights = np.zeros((height, width), np.float32)
    hx, hy = PADS[HARBOUR][0] * u, PADS[HARBOUR][1] * height / 100
    spots = [(hx + 5.6 * u * math.cos(a), hy + 5.6 * u * 0.58 * math.sin(a))
             for a in (2 * math.pi * k / 12 for k in range(12))]
    light_mask = soft_mask(width, height, lambda d: [d.ellipse([x - 0.35 * u, y - 0.35 * u,
                                                                x + 0.35 * u, y + 0.35 * u],
                                                               fill=255) for x, y in spots], 0.5 * u)
    lights += light_mask
    colour = glow_add(colour, lights, "ACCENT_WARM", 1.2)

    # vignette towards the edges
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float32)
    dx = (xs / width - 0.5) * 2
    dy = (ys / height - 0.5) * 2
    vignette = 1.0 - 0.38 * np.clip((dx * dx * 0.8 + dy * dy * 0.6) - 0.25, 0, 1)
    colour *= vignette[..., None]
    return to_image(colour)


# Space scenes ----------------------------------------------------------------------------------

def starfield(width, height, seed, density=0.0009):
    rng = np.random.default_rng(seed)
    image = np.zeros((height, width, 3), np.float32)
    count = int(width * height * density)
    xs = rng.integers(0, width, count)
    ys = rng.integers(0, height, count)
    bright = rng.random(count) ** 3
    tint = rng.random(count)
    for x, y, b, k in zip(xs, ys, bright, tint):
        colour = np.array([0.75 + 0.25 * k, 0.85, 1.0 - 0.2 * k], np.float32) * (0.25 + 0.75 * b)
        image[y, x] = np.maximum(image[y, x], colour)
    blurred = np.asarray(to_image(image).filter(ImageFilter.GaussianBlur(1.2)), np.float32) / 255
    image = np.maximum(image, blurred * 2.5)
    # a few large stars with soft crosses
    big = Image.new("L", (width, height), 0)
    d = ImageDraw.Draw(big)
    for _ in range(max(4, width * height // 220000)):
        x, y = rng.random() * width, rng.random() * height
        r = 1.5 + rng.random() * 2.0
        d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        d.line([(x - r * 6, y), (x + r * 6, y)], fill=120, width=1)
        d.line([(x, y - r * 6), (x, y + r * 6)], fill=120, width=1)
    glow = np.asarray(big.filter(ImageFilter.GaussianBlur(2.0)), np.float32) / 255
    core = np.asarray(big, np.float32) / 255
    image = glow_add(image, glow * 2 + core * 0.8, "#dff6ff", 1.0)
    return image


def nebula(width, height, seed):
    clouds = fbm(width, height, seed, octaves=6, base=3)
    wisps = fbm(width, height, seed + 3, octaves=6, base=5)
    colour = ramp(clouds, [(0.0, "#000000"), (0.5, "#000000"), (0.75, "#2a1450"),
                           (0.9, "#3a2a78"), (1.0, "#5a4aa0")])
    colour += ramp(wisps, [(0.0, "#000000"), (0.6, "#000000"), (0.85, "#003a50"),
                           (1.0, "#00708a")]) * 0.8
    return colour * 0.55


def sphere_uv(nx, ny, nz, size_u, size_v, turn=0.0):
    """Equirectangular texture coordinates of points on a unit sphere facing the viewer."""
    lon = np.arctan2(nx, nz) + turn
    lat = np.arcsin(np.clip(ny, -1, 1))
    u = ((lon / (2 * math.pi) + 0.5) % 1.0) * (size_u - 1)
    v = (lat / math.pi + 0.5) * (size_v - 1)
    return u.astype(np.int32), np.clip(v, 0, size_v - 1).astype(np.int32)


def planet(image, cx, cy, radius, seed, light=(-0.35, -0.85, 0.4), tilt=0.0):
    """Draws a planet lit from one side: continents, clouds, city lights on the night side and a
    bright atmosphere rim."""
    height, width = image.shape[:2]
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float32)
    nx = (xs - cx) / radius
    ny = (ys - cy) / radius
    d2 = nx * nx + ny * ny
    nz = np.sqrt(np.clip(1 - d2, 0, 1))
    lx, ly, lz = light
    norm = math.sqrt(lx * lx + ly * ly + lz * lz)
    facing = (nx * lx + ny * ly + nz * lz) / norm
    lambert = np.clip(facing, 0, 1)
    tw, th = 4096, 2048
    land = fbm(tw, th, seed, octaves=8, base=7)
    cloud = fbm(tw, th, seed + 1, octaves=8, base=12)
    # tilt the globe so that the part in view lies near its equator, where the map is sharpest
    ty = ny * math.cos(tilt) + nz * math.sin(tilt)
    tz = -ny * math.sin(tilt) + nz * math.cos(tilt)
    u, v = sphere_uv(nx, ty, tz, tw, th, 0.8)
    grain = fbm(width, height, seed + 2, octaves=4, base=max(8, width // 40), persistence=0.55)
    terrain = np.clip(land[v, u] + (grain - 0.5) * 0.08, 0, 1)
    clouds = np.clip((cloud[v, u] + (grain - 0.5) * 0.1 - 0.58) / 0.3, 0, 1) ** 1.5
    surface = ramp(terrain, [(0.0, "#071a30"), (0.5, "#0d3050"), (0.54, "#1a4a44"),
                             (0.7, "#2a5a40"), (0.85, "#5a5a44"), (1.0, "#8a8676")])
    surface = surface * (1 - clouds[..., None] * 0.75) + clouds[..., None] * 0.62
    lit = surface * (0.02 + 0.95 * lambert[..., None] ** 0.9)
    # city lights on the night side
    night = np.clip(-facing * 4, 0, 1) * (terrain > 0.56)
    cities = (cloud[(v * 5) % th, (u * 5) % tw] > 0.7).astype(np.float32) * night * (1 - clouds)
    lit = glow_add(lit, cities, "ACCENT_WARM", 0.7)
    # atmosphere: rim light strongest towards the light
    towards = np.clip((nx * lx + ny * ly) / norm / np.maximum(np.sqrt(d2), 1e-3) * 0.5 + 0.55, 0, 1)
    rim = np.clip(1 - nz, 0, 1) ** 3 * (0.15 + 0.85 * towards)
    lit = glow_add(lit, rim, "ACCENT", 0.7)
    dist = np.sqrt(d2)
    alpha = np.clip((1 - dist) * radius, 0, 1)[..., None]
    image[:] = image * (1 - alpha) + lit * alpha
    outside = np.clip((dist - 1) * radius + 1, 0, 1)
    halo = np.clip(1 - (dist - 1) * 22, 0, 1) ** 2 * outside * (0.2 + 0.8 * towards)
    far = np.clip(1 - (dist - 1) * 5, 0, 1) ** 3 * outside * (0.3 + 0.7 * towards)
    image[:] = glow_add(image, halo, "ACCENT", 0.9)
    image[:] = glow_add(image, far, "#1a6a9a", 0.4)


def moon(image, cx, cy, radius, seed, light=(-0.55, -0.45, 0.7)):
    height, width = image.shape[:2]
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float32)
    nx, ny = (xs - cx) / radius, (ys - cy) / radius
    d2 = nx * nx + ny * ny
    nz = np.sqrt(np.clip(1 - d2, 0, 1))
    lx, ly, lz = light
    norm = math.sqrt(lx * lx + ly * ly + lz * lz)
    lambert = np.clip((nx * lx + ny * ly + nz * lz) / norm, 0, 1)
    size = int(radius * 2) + 2
    tex = fbm(size, size, seed, octaves=5, base=4)
    u = np.clip((nx + 1) * 0.5 * (size - 1), 0, size - 1).astype(np.int32)
    v = np.clip((ny + 1) * 0.5 * (size - 1), 0, size - 1).astype(np.int32)
    col = ramp(tex[v, u], [(0.0, "#4a4e58"), (1.0, "#a8acb8")]) * (0.04 + lambert[..., None])
    alpha = np.clip((1 - np.sqrt(d2)) * radius, 0, 1)[..., None]
    image[:] = image * (1 - alpha) + col * alpha


def launch(width, height, seed=5):
    """A launch picture: stars, a nebula, the colony planet with its moon and orbital lights."""
    image = np.zeros((height, width, 3), np.float32) + np.asarray(rgb("BG"), np.float32)
    image += nebula(width, height, seed)
    image = np.maximum(image, starfield(width, height, seed + 1))
    short = min(width, height)
    if height >= width:
        # portrait: the planet fills the lower part, its horizon curving across
        cx, cy, r = width * 0.5, height + short * 0.55 - height * 0.22, short * 1.05
        mx, my, mr = width * 0.8, height * 0.2, short * 0.07
        light = (-0.35, -0.85, 0.4)
    else:
        cx, cy, r = width * 0.78, height * 0.9, height * 0.72
        mx, my, mr = width * 0.22, height * 0.22, short * 0.07
        light = (-0.75, -0.5, 0.35)
    moon(image, mx, my, mr, seed + 8, light)
    planet(image, cx, cy, r, seed + 4, light, tilt=0.9 if height >= width else 0.5)
    # the system's sun, low over the upper left, with a soft flare
    sx, sy = (width * 0.12, height * 0.08) if height >= width else (width * 0.08, height * 0.12)
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float32)
    d = np.hypot(xs - sx, ys - sy) / short
    image = glow_add(image, np.exp(-d * 9.0), "#fff2d8", 0.9)
    image = glow_add(image, np.exp(-d * 2.5), "#ffb347", 0.12)
    streak = np.exp(-np.abs(ys - sy) / (short * 0.004)) * np.exp(-np.abs(xs - sx) / (short * 0.35))
    image = glow_add(image, streak, "#ffe8c0", 0.35)
    return to_image(image)
