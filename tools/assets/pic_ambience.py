"""The base picture's traffic: the transporter that drives the colony's roads.

`transporter(size)` gives a small hauler seen from above, nose along +x (the base view turns it
along its road). Light grey, so the view's tint colours each of the three.
"""
from pic_canvas import Canvas


def transporter(size):
    c = Canvas(size, size)
    k = size / 26.0   # the drawing is laid out on 26 units, the size the base view shows it at
    cx, cy = size / 2, size / 2

    def p(x, y):
        return (cx + x * k, cy + y * k)

    c.glow(p(0, 0), 8 * k, "#1a2233", 0.5)                      # ground shadow
    for x in (-6.0, 5.0):                                        # wheels
        for y in (-4.6, 4.6):
            c.ellipse(p(x, y), 1.9 * k, 1.2 * k, "#1b2130")
    c.polygon([p(-9, -3.8), p(3, -3.8), p(3, 3.8), p(-9, 3.8)], None, 1.0,
              grad=(p(0, -4), p(0, 4), "#d7dde8", "#8f99ab"))   # cargo bed
    for x in (-7.5, -4.5, -1.5):
        c.line([p(x, -3.2), p(x, 3.2)], 0.5 * k, "#6d7688", 0.8)  # ribs
    c.polygon([p(3.6, -3.6), p(8.2, -2.6), p(9.2, 0), p(8.2, 2.6), p(3.6, 3.6)], None, 1.0,
              grad=(p(4, -4), p(4, 4), "#eef2f8", "#a7b1c2"))   # cab
    c.polygon([p(6.4, -2.2), p(8.0, -1.6), p(8.0, 1.6), p(6.4, 2.2)], "#2b3d5a")  # windscreen
    for y in (-2.3, 2.3):
        c.glow(p(9.4, y), 1.3 * k, "#4dd8ff", 0.9)              # headlights
        c.glow(p(-9.4, y), 1.0 * k, "#ffb347", 0.7)             # rear lights
    return c.image()
