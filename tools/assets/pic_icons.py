"""Icons as SVG on a 128 x 128 view box: the dock's tab icons and other interface icons, the
resource icons and the alien nest of the galaxy map.

`icon_svg(name, glow)` gives the SVG text. With `glow` the picture carries a blur filter for a
soft halo (for PNGs rendered with rsvg-convert); without it the SVG keeps to gradients and plain
shapes, which Qt's SVG renderer draws.
"""
import math

# Light glyphs for the dock: the dock tints them by state, so they are drawn near white.
GLYPH_TOP = "#f4fbff"
GLYPH_BOTTOM = "#a9ecff"
GLYPH_EDGE = "#00e1ff"


def _doc(body, defs="", glow=True, glow_colour="#00e1ff", glow_opacity=0.55):
    filt = ""
    content = body
    if glow:
        filt = ('<filter id="halo" x="-30%%" y="-30%%" width="160%%" height="160%%">'
                '<feGaussianBlur in="SourceAlpha" stdDeviation="4" result="b"/>'
                '<feFlood flood-color="%s" flood-opacity="%g"/>'
                '<feComposite in2="b" operator="in" result="g"/>'
                '<feMerge><feMergeNode in="g"/><feMergeNode in="SourceGraphic"/></feMerge>'
                '</filter>' % (glow_colour, glow_opacity))
        content = ('<g filter="url(#halo)"><g transform="translate(64 64) scale(0.86) '
                   'translate(-64 -64)">%s</g></g>' % body)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">'
            '<defs>'
            '<linearGradient id="glyph" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            '%s%s</defs>%s</svg>\n' % (GLYPH_TOP, GLYPH_BOTTOM, defs, filt, content))


def _grad(gid, top, bottom, x2="0", y2="1"):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % (gid, x2, y2, top, bottom))


def _radial(gid, inner, outer, inner_opacity=1.0, outer_opacity=1.0):
    return ('<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="%s" stop-opacity="%g"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="%g"/></radialGradient>'
            % (gid, inner, inner_opacity, outer, outer_opacity))


FILL = 'fill="url(#glyph)"'
STROKE = 'fill="none" stroke="url(#glyph)" stroke-linecap="round" stroke-linejoin="round"'


def ui_base():
    return (
        # ground platform
        '<path d="M14 92 L64 112 L114 92 L64 74 Z" %s opacity="0.55"/>' % FILL +
        # dome
        '<path d="M30 88 A34 30 0 0 1 98 88 Z" %s/>' % FILL +
        '<path d="M38 84 A26 22 0 0 1 64 62" fill="none" stroke="#0a0f1a" stroke-width="4" '
        'stroke-linecap="round" opacity="0.35"/>' +
        # tower with beacon
        '<rect x="86" y="30" width="10" height="50" rx="2" %s/>' % FILL +
        '<circle cx="91" cy="24" r="6" fill="#00e1ff"/>' +
        '<path d="M46 88 v-10 h10 v10" fill="#0a0f1a" opacity="0.45"/>')


def _spiral_arm(turn):
    """One arm of a logarithmic spiral, tilted like a galaxy seen at an angle, as path data."""
    points = []
    for i in range(50):
        theta = i * 0.16
        r = 5.0 * math.exp(0.3 * theta)
        x, y = r * math.cos(theta + turn), r * math.sin(theta + turn) * 0.62
        c, s = math.cos(-0.35), math.sin(-0.35)
        points.append((64 + x * c - y * s, 64 + x * s + y * c))
    return "M" + " L".join("%.1f %.1f" % p for p in points)


def ui_galaxy():
    arms = "".join('<path d="%s" %s stroke-width="%g"/>' % (_spiral_arm(turn), STROKE, width)
                   for turn, width in ((0.0, 8), (math.pi, 8)))
    return (arms + '<ellipse cx="64" cy="64" rx="15" ry="11" transform="rotate(-20 64 64)" %s/>'
            % FILL + '<circle cx="64" cy="64" r="6" fill="#00e1ff"/>' +
            '<circle cx="106" cy="22" r="4" %s/><circle cx="18" cy="104" r="3.5" %s/>'
            '<circle cx="112" cy="100" r="3" %s/>' % (FILL, FILL, FILL))


def ui_research():
    orbit = '<ellipse cx="64" cy="64" rx="50" ry="19" %s stroke-width="7" transform="rotate(%d 64 64)"/>'
    return (orbit % (STROKE, 30) + orbit % (STROKE, 90) + orbit % (STROKE, 150) +
            '<circle cx="64" cy="64" r="12" fill="#00e1ff"/>'
            '<circle cx="64" cy="64" r="6" fill="#f4fbff"/>')


def ui_shipyard():
    gear = ('<path d="M64 18 l7 0 l3 11 l9 4 l10 -6 l10 10 l-6 10 l4 9 l11 3 l0 14 l-11 3 l-4 9 '
            'l6 10 l-10 10 l-10 -6 l-9 4 l-3 11 l-14 0 l-3 -11 l-9 -4 l-10 6 l-10 -10 l6 -10 l-4 -9 '
            'l-11 -3 l0 -14 l11 -3 l4 -9 l-6 -10 l10 -10 l10 6 l9 -4 l3 -11 Z" %s opacity="0.55"/>'
            % FILL)
    ship = ('<path d="M64 30 C74 42 78 58 78 76 L90 88 L90 96 L76 92 L70 100 L58 100 L52 92 '
            'L38 96 L38 88 L50 76 C50 58 54 42 64 30 Z" %s stroke="#0a0f1a" stroke-width="3"/>'
            % FILL)
    return gear + ship + '<circle cx="64" cy="58" r="6" fill="#00e1ff"/>'


def ui_fleet():
    ship = ('<path d="M%d %d l16 -34 l16 34 l-16 -8 Z" %s/>')
    return (ship % (48, 58, FILL) + ship % (18, 104, FILL) + ship % (78, 104, FILL) +
            '<path d="M64 50 v4 M34 96 v4 M94 96 v4" stroke="#00e1ff" stroke-width="5" '
            'stroke-linecap="round"/>')


def ui_mail():
    return ('<rect x="14" y="30" width="100" height="70" rx="10" %s/>' % FILL +
            '<path d="M20 38 L64 72 L108 38" fill="none" stroke="#0a0f1a" stroke-width="7" '
            'stroke-linejoin="round" stroke-linecap="round" opacity="0.7"/>'
            '<path d="M20 94 L50 66 M108 94 L78 66" fill="none" stroke="#0a0f1a" stroke-width="5" '
            'stroke-linecap="round" opacity="0.35"/>')


def ui_menu():
    bar = '<rect x="20" y="%d" width="88" height="14" rx="7" %s/>'
    return bar % (28, FILL) + bar % (57, FILL) + bar % (86, FILL)


def ui_event():
    star = ('<path d="M64 14 L77 46 L112 48 L85 70 L94 104 L64 85 L34 104 L43 70 L16 48 L51 46 Z" '
            'fill="url(#warm)" stroke="#fff3d6" stroke-width="3" stroke-linejoin="round"/>')
    return star + '<circle cx="64" cy="62" r="10" fill="#fff8e8"/>'


def ui_quests():
    return ('<rect x="24" y="20" width="80" height="96" rx="10" %s/>' % FILL +
            '<rect x="46" y="12" width="36" height="16" rx="6" fill="#00e1ff"/>'
            '<path d="M38 52 l7 7 l12 -14 M38 80 l7 7 l12 -14" fill="none" stroke="#0a0f1a" '
            'stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M66 52 h24 M66 80 h24" stroke="#0a0f1a" stroke-width="6" '
            'stroke-linecap="round" opacity="0.6"/>')


def ui_backpack():
    return ('<path d="M44 30 C44 16 84 16 84 30" fill="none" stroke="#8a95b8" stroke-width="8" '
            'stroke-linecap="round"/>'
            '<rect x="24" y="28" width="80" height="88" rx="20" fill="url(#pack)"/>'
            '<rect x="36" y="66" width="56" height="38" rx="10" fill="url(#pocket)"/>'
            '<rect x="36" y="66" width="56" height="10" rx="5" fill="#ffd75e" opacity="0.9"/>'
            '<rect x="58" y="72" width="12" height="14" rx="3" fill="#0a0f1a" opacity="0.6"/>'
            '<path d="M38 44 h52" stroke="#e6f2ff" stroke-width="5" stroke-linecap="round" '
            'opacity="0.5"/>')


def ui_hammer():
    return ('<g transform="rotate(-40 64 64)">'
            '<rect x="57" y="44" width="14" height="78" rx="6" fill="url(#handle)"/>'
            '<rect x="28" y="14" width="72" height="32" rx="7" fill="url(#head)" stroke="#fff3c4" '
            'stroke-width="3"/>'
            '<rect x="28" y="14" width="14" height="32" rx="4" fill="#ffd75e"/>'
            '</g>')


def map_nest():
    spikes = []
    for k in range(9):
        a = 2 * math.pi * k / 9
        x0, y0 = 64 + 34 * math.cos(a - 0.22), 64 + 34 * math.sin(a - 0.22)
        x1, y1 = 64 + 58 * math.cos(a), 64 + 58 * math.sin(a)
        x2, y2 = 64 + 34 * math.cos(a + 0.22), 64 + 34 * math.sin(a + 0.22)
        spikes.append("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (x0, y0, x1, y1, x2, y2))
    return ('<circle cx="64" cy="64" r="60" fill="url(#nestglow)"/>'
            '<path d="%s" fill="#7a2a8a"/>' % " ".join(spikes) +
            '<circle cx="64" cy="64" r="38" fill="url(#nestbody)"/>'
            '<circle cx="52" cy="54" r="9" fill="#2a0a30" opacity="0.7"/>'
            '<circle cx="78" cy="60" r="7" fill="#2a0a30" opacity="0.7"/>'
            '<circle cx="62" cy="80" r="8" fill="#2a0a30" opacity="0.7"/>'
            '<circle cx="64" cy="64" r="12" fill="#ffd0ff"/>'
            '<circle cx="64" cy="64" r="6" fill="#ffffff"/>')


def res_metal():
    bar = ('<path d="M%(x)d %(y)d l16 -10 h40 l-16 10 Z" fill="#e8eef8"/>'
           '<path d="M%(x)d %(y)d h40 v18 h-40 Z" fill="url(#metal)"/>'
           '<path d="M%(x2)d %(y)d l16 -10 v18 l-16 10 Z" fill="#6a7488"/>')
    return ('<g transform="translate(64 66) scale(1.15) translate(-64 -66)">' +
            bar % {"x": 14, "y": 80, "x2": 54} + bar % {"x": 58, "y": 80, "x2": 98} +
            bar % {"x": 36, "y": 52, "x2": 76} +
            '<path d="M14 80 h40 M58 80 h40 M36 52 h40" stroke="#ffffff" stroke-width="2" '
            'opacity="0.8"/></g>')


def res_crystal():
    return ('<path d="M64 8 L88 44 L64 120 L40 44 Z" fill="url(#crystal)"/>'
            '<path d="M64 8 L88 44 L64 120 Z" fill="#1a6a9a" opacity="0.45"/>'
            '<path d="M30 56 L44 74 L36 114 L20 78 Z" fill="url(#crystal)"/>'
            '<path d="M98 56 L108 80 L94 114 L86 76 Z" fill="url(#crystal)"/>'
            '<path d="M98 56 L108 80 L94 114 Z" fill="#1a6a9a" opacity="0.45"/>'
            '<path d="M64 8 L56 44 L64 120" fill="none" stroke="#e8fbff" stroke-width="3" '
            'opacity="0.85"/>')


def res_deuterium():
    return ('<ellipse cx="64" cy="70" rx="54" ry="18" fill="none" stroke="#7fe8a0" '
            'stroke-width="5" opacity="0.55" transform="rotate(-20 64 70)"/>'
            '<path d="M64 10 C80 36 96 54 96 76 A32 32 0 0 1 32 76 C32 54 48 36 64 10 Z" '
            'fill="url(#deut)"/>'
            '<path d="M50 70 C50 60 56 50 62 42" fill="none" stroke="#ffffff" stroke-width="6" '
            'stroke-linecap="round" opacity="0.7"/>'
            '<circle cx="64" cy="82" r="10" fill="#eafff0" opacity="0.85"/>')


def res_energy():
    return ('<path d="M74 6 L26 72 H58 L48 122 L102 50 H68 Z" fill="url(#energy)" '
            'stroke="#fff6d0" stroke-width="3" stroke-linejoin="round"/>')


ICON_DEFS = {
    "ui_event": _grad("warm", "#ffe7a8", "#ffb347"),
    "ui_backpack": _grad("pack", "#2e4a78", "#152642") + _grad("pocket", "#3c5e92", "#1e3458"),
    "ui_hammer": _grad("handle", "#d9a066", "#8a5a2e") + _grad("head", "#f4f8ff", "#8a95b8"),
    "map_nest": _radial("nestglow", "#c85ce0", "#c85ce0", 0.55, 0.0) +
                _radial("nestbody", "#e08af0", "#6a1a7a"),
    "res_metal": _grad("metal", "#d8e0ec", "#7a869c"),
    "res_crystal": _grad("crystal", "#e8fbff", "#3fa8e0"),
    "res_deuterium": _grad("deut", "#c8ffd8", "#2fa860"),
    "res_energy": _grad("energy", "#fff2a8", "#ffb020"),
}

ICON_GLOW = {"ui_event": "#ffb347", "ui_hammer": "#ffd75e", "map_nest": "#c85ce0",
             "res_metal": "#b8c4d8", "res_crystal": "#6fd8ff", "res_deuterium": "#7fe8a0",
             "res_energy": "#ffd75e", "ui_backpack": "#00e1ff"}

ICONS = {
    "ui_base": ui_base, "ui_galaxy": ui_galaxy, "ui_research": ui_research,
    "ui_shipyard": ui_shipyard, "ui_fleet": ui_fleet, "ui_mail": ui_mail, "ui_menu": ui_menu,
    "ui_event": ui_event, "ui_quests": ui_quests, "ui_backpack": ui_backpack,
    "ui_hammer": ui_hammer, "map_nest": map_nest, "res_metal": res_metal,
    "res_crystal": res_crystal, "res_deuterium": res_deuterium, "res_energy": res_energy,
}


def icon_svg(name, glow=True):
    colour = ICON_GLOW.get(name, "#00e1ff")
    return _doc(ICONS[name](), ICON_DEFS.get(name, ""), glow, colour,
                0.45 if name.startswith("res_") else 0.55)
