"""Research, ship and defence pictures: a glowing emblem per technology, a hull seen from above per
ship, a turret or dome per defence. Each key gets its own shape and tone from a stable hash, so the
pictures differ without a hand-made table; the families (fighters, cargo, probes, lasers, domes...)
follow words in the key."""
import hashlib
import math

from PIL import Image, ImageDraw, ImageFilter



def rgb(hex_colour):
    value = hex_colour.lstrip("#")
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def mul(colour, factor):
    return tuple(min(255, int(round(c * factor))) for c in colour)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


TONES = ["#4fc3f7", "#7ee0c3", "#ffb74d", "#ba8cff", "#ff7a7a", "#9ccc65", "#64b5f6", "#f48fb1"]


def _seed(key):
    return int(hashlib.sha1(key.encode()).hexdigest()[:8], 16)


def _tone(key):
    return rgb(TONES[_seed(key) % len(TONES)])


def _glow(size, centre, radius, colour, alpha=150):
    layer = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    x, y = centre
    d.ellipse([x - radius, y - radius, x + radius, y + radius], fill=colour + (alpha,))
    return layer.filter(ImageFilter.GaussianBlur(radius * 0.45))


def research(key, size):
    """A ring with a glyph of spokes and orbits on a dark disc."""
    s = size * 4
    seed = _seed(key)
    tone = _tone(key)
    img = _glow(s, (s / 2, s / 2), s * 0.36, mul(tone, 0.8), 120)
    d = ImageDraw.Draw(img)
    c = s / 2
    r = s * 0.36
    d.ellipse([c - r, c - r, c + r, c + r], fill=(18, 26, 44, 255), outline=tone + (255,), width=s // 40)
    spokes = 3 + seed % 5
    orbit = r * (0.45 + (seed >> 4) % 20 / 100)
    d.ellipse([c - orbit, c - orbit, c + orbit, c + orbit], outline=mix(tone, (255, 255, 255), 0.3) + (200,),
              width=s // 70)
    for i in range(spokes):
        a = 2 * math.pi * i / spokes + (seed % 360) * math.pi / 180
        x, y = c + math.cos(a) * orbit, c + math.sin(a) * orbit
        d.line([c, c, x, y], fill=tone + (220,), width=s // 60)
        n = s * 0.035
        d.ellipse([x - n, y - n, x + n, y + n], fill=mix(tone, (255, 255, 255), 0.5) + (255,))
    core = r * 0.18
    d.ellipse([c - core, c - core, c + core, c + core], fill=(255, 255, 255, 235))
    return img.resize((size, size), Image.LANCZOS)


def _ship_outline(key, s):
    """Points of a hull pointing up, mirrored about the centre line."""
    seed = _seed(key)
    c = s / 2
    long = 0.34 + (seed % 7) / 100
    wide = 0.12 + ((seed >> 3) % 9) / 100
    if any(w in key for w in ("cargo", "recycler", "colony", "carrier", "mother")):
        wide += 0.08
        long -= 0.04
    if any(w in key for w in ("probe", "satellite", "drone")):
        long -= 0.12
        wide -= 0.02
    wing = 0.1 + ((seed >> 6) % 12) / 100
    half = [(0.0, -long), (wide * 0.5, -long * 0.45), (wide * 0.6, 0.0), (wide + wing, long * 0.55),
            (wide * 0.7, long * 0.7), (wide * 0.4, long)]
    right = [(c + x * s, c + y * s) for x, y in half]
    left = [(c - x * s, c + y * s) for x, y in reversed(half)]
    return right + left


def ship(key, size):
    s = size * 4
    tone = _tone(key)
    img = _glow(s, (s / 2, s * 0.55), s * 0.32, mul(tone, 0.6), 90)
    d = ImageDraw.Draw(img)
    hull = _ship_outline(key, s)
    d.polygon(hull, fill=(70, 82, 104, 255), outline=mix(tone, (255, 255, 255), 0.2) + (255,))
    d.line(hull + [hull[0]], fill=tone + (255,), width=s // 80)
    c = s / 2
    d.line([c, s * 0.2, c, s * 0.78], fill=mul(tone, 0.9) + (255,), width=s // 50)
    d.ellipse([c - s * 0.04, s * 0.32, c + s * 0.04, s * 0.42], fill=(200, 235, 255, 255))
    bottom = max(y for _, y in hull)
    for dx in (-0.05, 0.05):
        flame = _glow(s, (c + dx * s, bottom + s * 0.03), s * 0.05, (255, 170, 80), 230)
        img.alpha_composite(flame)
    return img.resize((size, size), Image.LANCZOS)


def defense(key, size):
    s = size * 4
    tone = _tone(key)
    seed = _seed(key)
    img = _glow(s, (s / 2, s * 0.62), s * 0.3, mul(tone, 0.6), 90)
    d = ImageDraw.Draw(img)
    c = s / 2
    base_y = s * 0.72
    d.polygon([(c - s * 0.3, base_y + s * 0.08), (c + s * 0.3, base_y + s * 0.08), (c + s * 0.22, base_y),
               (c - s * 0.22, base_y)], fill=(58, 66, 84, 255), outline=tone + (255,))
    if "dome" in key:
        r = s * (0.22 if "small" in key else 0.3)
        d.pieslice([c - r, base_y - r, c + r, base_y + r], 180, 360, fill=mul(tone, 0.55) + (170,),
                   outline=mix(tone, (255, 255, 255), 0.4) + (255,), width=s // 70)
    else:
        r = s * 0.13
        d.ellipse([c - r, base_y - r * 1.6, c + r, base_y + r * 0.4], fill=(84, 96, 120, 255),
                  outline=tone + (255,), width=s // 90)
        barrels = 1 + seed % 3
        angle = math.radians(-55 - (seed >> 5) % 30)
        for i in range(barrels):
            off = (i - (barrels - 1) / 2) * s * 0.035
            x0, y0 = c + off, base_y - r * 0.7
            x1 = x0 + math.cos(angle) * s * 0.3
            y1 = y0 + math.sin(angle) * s * 0.3
            d.line([x0, y0, x1, y1], fill=mix(tone, (255, 255, 255), 0.25) + (255,), width=s // 35)
        tip = _glow(s, (c + math.cos(angle) * s * 0.3, base_y - r * 0.7 + math.sin(angle) * s * 0.3),
                    s * 0.04, tone, 230)
        img.alpha_composite(tip)
    return img.resize((size, size), Image.LANCZOS)
