"""Flat achievement badges: a faceted medal disc with a bright rim and a pictogram per badge, the
fallback of the medal pictures. Each function returns a PIL picture of `size` pixels."""
import math

from pic_canvas import Canvas, mix

# Badge name -> (tone, pictogram).
BADGES = {
    "badge_buildings": ("#6fd8ff", "tower"),
    "badge_research": ("#b48cff", "flask"),
    "badge_fleet": ("#00e1ff", "ship"),
    "badge_trade": ("#ffb347", "arrows"),
    "badge_distance": ("#b48cff", "orbit"),
    "badge_xarr": ("#ff6b7a", "claw"),
    "badge_planets": ("#5ee89a", "planet"),
}


def _ring(c, cx, cy, r, n=48):
    return [(cx + r * math.cos(2 * math.pi * k / n), cy + r * math.sin(2 * math.pi * k / n)) for k in range(n + 1)]


def _pictogram(c, kind, cx, cy, s, ink):
    w = s * 0.07
    if kind == "tower":
        c.polygon([(cx - s * .28, cy + s * .3), (cx - s * .18, cy - s * .18), (cx, cy - s * .36),
                   (cx + s * .18, cy - s * .18), (cx + s * .28, cy + s * .3)], ink)
        c.polygon([(cx - s * .06, cy + s * .3), (cx - s * .06, cy + s * .08), (cx + s * .06, cy + s * .08),
                   (cx + s * .06, cy + s * .3)], "#0a0f1a", 0.7)
    elif kind == "flask":
        c.line([(cx - s * .1, cy - s * .34), (cx - s * .1, cy - s * .08), (cx - s * .3, cy + s * .3),
                (cx + s * .3, cy + s * .3), (cx + s * .1, cy - s * .08), (cx + s * .1, cy - s * .34)], w, ink)
        c.polygon([(cx - s * .2, cy + s * .1), (cx + s * .2, cy + s * .1), (cx + s * .28, cy + s * .28),
                   (cx - s * .28, cy + s * .28)], ink, 0.85)
        c.line([(cx - s * .16, cy - s * .34), (cx + s * .16, cy - s * .34)], w, ink)
    elif kind == "ship":
        c.polygon([(cx, cy - s * .38), (cx + s * .26, cy + s * .3), (cx, cy + s * .16), (cx - s * .26, cy + s * .3)], ink)
        c.glow((cx, cy + s * .26), s * .08, "#ffd75e", 0.8)
    elif kind == "arrows":
        c.line([(cx - s * .3, cy - s * .12), (cx + s * .26, cy - s * .12)], w, ink)
        c.polygon([(cx + s * .34, cy - s * .12), (cx + s * .18, cy - s * .24), (cx + s * .18, cy)], ink)
        c.line([(cx + s * .3, cy + s * .14), (cx - s * .26, cy + s * .14)], w, ink)
        c.polygon([(cx - s * .34, cy + s * .14), (cx - s * .18, cy + s * .02), (cx - s * .18, cy + s * .26)], ink)
    elif kind == "orbit":
        pts = [(cx + s * .36 * math.cos(t / 40 * 2 * math.pi), cy + s * .14 * math.sin(t / 40 * 2 * math.pi))
               for t in range(41)]
        c.line(pts, w * 0.7, ink)
        c.ellipse((cx, cy), s * .14, s * .14, ink)
        c.ellipse((cx + s * .3, cy - s * .08), s * .05, s * .05, ink)
    elif kind == "claw":
        for k in (-1, 0, 1):
            x = cx + k * s * .14
            c.polygon([(x - s * .05, cy + s * .3), (x + s * .1, cy - s * .34), (x + s * .04, cy + s * .3)], ink)
    else:  # planet
        c.ellipse((cx, cy), s * .22, s * .22, ink)
        pts = [(cx + s * .38 * math.cos(t / 40 * 2 * math.pi), cy + s * .1 * math.sin(t / 40 * 2 * math.pi) - s * .02)
               for t in range(21, 41)]
        c.line(pts, w * 0.8, ink)


def badge(name, size=256):
    tone, kind = BADGES[name]
    c = Canvas(size, size)
    cx = cy = size / 2
    r = size * 0.44
    c.glow((cx, cy), r * 0.7, tone, 0.35)
    c.ellipse((cx, cy), r, r, tone, grad=((cx, cy - r), (cx, cy + r), mix(tone, "#ffffff", 0.35), mix(tone, "#0a0f1a", 0.5)))
    c.ellipse((cx, cy), r * 0.84, r * 0.84, "#0a0f1a",
              radial=((cx, cy - r * 0.3), r * 1.1, mix(tone, "#101b2e", 0.65), "#0a0f1a"))
    c.line(_ring(c, cx, cy, r * 0.84), size * 0.012, mix(tone, "#ffffff", 0.5), 0.6)
    _pictogram(c, kind, cx, cy + size * 0.01, size * 0.62, mix(tone, "#ffffff", 0.45))
    return c.image()
