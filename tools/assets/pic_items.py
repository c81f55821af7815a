"""Item pictures and their flip-books: a supply crate per item kind, tinted by the kind, with the
kind's mark on its lid, and a 49-frame opening (the crate pops, its lid flies off and light bursts
out, settling on the open crate)."""
import math

from PIL import Image

from pic_canvas import Canvas, Iso, mix, rgb

# Kind: crate colour, mark colour, mark.
KINDS = {
    "resource_pack": ("#3a6d9a", "#ffb347", "gems"),
    "storage_refill": ("#2f7a6a", "#6cf0c2", "bars"),
    "build_boost": ("#8a5a22", "#00e1ff", "arrow"),
    "research_boost": ("#4b3f9a", "#a98bff", "arrow"),
    "fleet_gift": ("#2c4f7c", "#e6f2ff", "ship"),
    "peace_shield": ("#1e5a8a", "#7fd4ff", "shield"),
    "premium_time": ("#7a3d6e", "#ffd75e", "star"),
    "feature_unlock": ("#6a6a24", "#ffd75e", "key"),
}
FRAMES = 49


def _mark(canvas, kind, cx, cy, r, opacity=1.0):
    _, colour, mark = KINDS[kind]
    colour = rgb(colour)
    canvas.glow((cx, cy), r * 0.9, colour, 0.5 * opacity)
    if mark == "gems":
        for dx, c in ((-0.55, "#b8c4d8"), (0.0, "#66c7ff"), (0.55, "#5ee1a0")):
            x = cx + dx * r
            canvas.polygon([(x, cy - r * 0.5), (x + r * 0.3, cy), (x, cy + r * 0.5), (x - r * 0.3, cy)],
                           rgb(c), opacity)
    elif mark == "bars":
        for i in range(3):
            y = cy + (i - 1) * r * 0.42
            canvas.polygon([(cx - r * 0.6, y - r * 0.14), (cx + r * 0.6, y - r * 0.14),
                            (cx + r * 0.6, y + r * 0.14), (cx - r * 0.6, y + r * 0.14)], colour, opacity)
    elif mark == "arrow":
        for k in (0.0, 0.45):
            y = cy - r * 0.2 + k * r
            canvas.polygon([(cx, y - r * 0.55), (cx + r * 0.55, y), (cx + r * 0.25, y), (cx + r * 0.25, y + r * 0.2),
                            (cx - r * 0.25, y + r * 0.2), (cx - r * 0.25, y), (cx - r * 0.55, y)], colour,
                           opacity * (1.0 - k))
    elif mark == "ship":
        canvas.polygon([(cx, cy - r * 0.7), (cx + r * 0.35, cy + r * 0.3), (cx + r * 0.7, cy + r * 0.55),
                        (cx, cy + r * 0.35), (cx - r * 0.7, cy + r * 0.55), (cx - r * 0.35, cy + r * 0.3)],
                       colour, opacity)
    elif mark == "shield":
        pts = [(cx - r * 0.6, cy - r * 0.55), (cx, cy - r * 0.75), (cx + r * 0.6, cy - r * 0.55)]
        pts += [(cx + r * 0.6 * math.cos(a), cy + r * 0.05 + r * 0.7 * math.sin(a))
                for a in (math.pi * i / 12 for i in range(13))]
        canvas.polygon(pts, colour, opacity)
    elif mark == "star":
        pts = []
        for i in range(10):
            a = -math.pi / 2 + math.pi * i / 5
            rr = r * (0.75 if i % 2 == 0 else 0.32)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        canvas.polygon(pts, colour, opacity)
    elif mark == "key":
        canvas.ellipse((cx - r * 0.3, cy), r * 0.3, r * 0.3, colour, opacity)
        canvas.polygon([(cx - r * 0.05, cy - r * 0.1), (cx + r * 0.7, cy - r * 0.1), (cx + r * 0.7, cy + r * 0.28),
                        (cx + r * 0.5, cy + r * 0.28), (cx + r * 0.5, cy + r * 0.1), (cx - r * 0.05, cy + r * 0.1)],
                       colour, opacity)


def _crate(canvas, kind, size, lift=0.0, lid_open=0.0, scale=1.0):
    """The crate with its foot at 74 % of the height; `lift` raises the lid, `lid_open` fades it."""
    crate = rgb(KINDS[kind][0])
    iso = Iso(canvas, (size * 0.5, size * 0.74), size / 150.0 * scale)
    w = 56
    canvas.glow((size * 0.5, size * 0.7), size * 0.22 * scale, rgb("#0a1830"), 0.6)
    iso.box(-w / 2, -w / 2, 0, w, w, 40, crate, top=mix(crate, rgb("#000000"), 0.35))
    # Bands round the crate.
    band = mix(crate, rgb("#e6f2ff"), 0.35)
    iso.box(-w / 2 - 1, -4, 0, w + 2, 8, 41, band)
    if lid_open < 1.0:
        iso.box(-w / 2 - 2, -w / 2 - 2, 40 + lift, w + 4, w + 4, 8, mix(crate, rgb("#ffffff"), 0.12))
    return iso


def draw(kind, size, ss=4):
    canvas = Canvas(size, size, ss)
    iso = _crate(canvas, kind, size)
    top = iso.p(0, 0, 48)
    _mark(canvas, kind, top[0], top[1], size * 0.16)
    return canvas.image()


def _ease_out(t):
    return 1 - (1 - t) ** 3


def frame(kind, size, i, ss=2):
    """Frame i of the opening: pop (0-11), rest (12-21), burst (22-34), settle (35-48)."""
    canvas = Canvas(size, size, ss)
    _, colour, _ = KINDS[kind]
    colour = rgb(colour)
    scale = 0.6 + 0.4 * _ease_out(min(i / 11.0, 1.0))
    burst = max(0.0, min((i - 22) / 12.0, 1.0))
    settle = max(0.0, (i - 35) / 13.0)
    if burst > 0:
        canvas.glow((size * 0.5, size * 0.45), size * (0.12 + 0.22 * burst), colour, 0.9 * (1.0 - 0.5 * settle))
        for k in range(10):
            a = 2 * math.pi * k / 10 + i * 0.05
            r0, r1 = size * 0.12, size * (0.2 + 0.28 * burst)
            canvas.line([(size * 0.5 + r0 * math.cos(a), size * 0.45 + r0 * math.sin(a)),
                         (size * 0.5 + r1 * math.cos(a), size * 0.45 + r1 * math.sin(a))],
                        size * 0.012, colour, 0.7 * (1.0 - settle))
    lift = 60 * burst
    iso = _crate(canvas, kind, size, lift=lift, lid_open=burst, scale=scale)
    top = iso.p(0, 0, 48 + 30 * burst)
    _mark(canvas, kind, top[0], top[1] - size * 0.05 * burst, size * (0.16 + 0.06 * burst), 1.0)
    # Sparkles fly out after the burst.
    for k in range(8):
        if burst <= 0:
            break
        a = 2 * math.pi * (k * 0.137 + 0.05 * k * k)
        d = size * (0.08 + 0.34 * _ease_out(burst) + 0.05 * settle)
        canvas.glow((size * 0.5 + d * math.cos(a), size * 0.45 + d * math.sin(a)), size * 0.012,
                    rgb("#ffffff"), 0.8 * (1.0 - settle))
    return canvas.image()


def sheet(kind, cell):
    out = Image.new("RGBA", (7 * cell, 7 * cell), (0, 0, 0, 0))
    for i in range(FRAMES):
        out.paste(frame(kind, cell, i), ((i % 7) * cell, (i // 7) * cell))
    return out
