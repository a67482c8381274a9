"""The pieces of a cartoon girl, drawn with Pillow for the skeleton atlases.

Every piece is drawn in its own picture, one pixel per base unit, in piece coordinates: origin
at the picture's centre, y up (the skeleton's convention). Pieces are drawn three times larger
and scaled down for smooth edges. Colours come from a palette, so each skeleton file gets its own
hair, dress, skin and eye colours; `hair_style` picks the shape of the hair behind the head.
"""

import math

from PIL import Image, ImageDraw

SS = 3
INK = (70, 40, 45, 255)
LIPS = (190, 60, 80, 255)
WHITE = (255, 255, 255, 255)


def rgb(hexstr, alpha=255):
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


def darker(c, f=0.62):
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])


def lighter(c, f=0.35):
    return tuple(int(v + (255 - v) * f) for v in c[:3]) + (c[3],)


class Piece:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def p(self, x, y):
        return ((x + self.w / 2.0) * SS, (self.h / 2.0 - y) * SS)

    def _box(self, cx, cy, rx, ry):
        x0, y0 = self.p(cx - rx, cy + ry)
        x1, y1 = self.p(cx + rx, cy - ry)
        return [x0, y0, x1, y1]

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=2):
        self.d.ellipse(self._box(cx, cy, rx, ry), fill=fill, outline=outline,
                       width=int(width * SS) if outline else 0)

    def poly(self, pts, fill, outline=None, width=2):
        self.d.polygon([self.p(x, y) for x, y in pts], fill=fill, outline=outline,
                       width=int(width * SS) if outline else 1)

    def line(self, pts, fill, width=2):
        self.d.line([self.p(x, y) for x, y in pts], fill=fill, width=int(width * SS),
                    joint="curve")
        for x, y in (pts[0], pts[-1]):
            self.ellipse(x, y, width / 2.0, width / 2.0, fill)

    def curve(self, cx, cy, rx, ry, a0, a1, fill, width=2, steps=24):
        """Part of an ellipse from angle a0 to a1 (degrees, counter-clockwise, y up)."""
        pts = [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
               for i in range(steps + 1)]
        self.line(pts, fill, width)

    def done(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def _arc_pts(cx, cy, rx, ry, a0, a1, steps=32):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


# ------------------------------------------------------------------------------------ pieces

def hair_back(pal, style):
    hair, edge = pal["hair"], darker(pal["hair"])
    if style == "bob":
        pc = Piece(196, 196)
        pts = _arc_pts(0, 6, 94, 88, 0, 180) + [(-96, -60), (-70, -88), (70, -88), (96, -60)]
        pc.poly(pts, hair, edge)
    elif style == "pigtails":
        pc = Piece(270, 206)
        for s in (-1, 1):
            pc.ellipse(s * 112, -52, 22, 44, hair, edge)
            pc.ellipse(s * 100, -2, 32, 32, hair, edge)
            pc.ellipse(s * 80, 8, 9, 9, pal["accent"], darker(pal["accent"]))
        pc.ellipse(0, 12, 86, 86, hair, edge)
    elif style == "ponytail":
        pc = Piece(226, 236)
        pc.poly([(40, 60), (92, 40), (108, -40), (90, -112), (70, -60), (52, 0)], hair, edge)
        pc.ellipse(-6, 26, 88, 86, hair, edge)
        pc.ellipse(60, 62, 10, 10, pal["accent"], darker(pal["accent"]))
    else:  # long
        pc = Piece(206, 246)
        pts = _arc_pts(0, 30, 94, 90, 0, 180)
        pts += [(-96, -80), (-84, -112), (-60, -100), (-34, -118), (0, -104), (34, -118),
                (60, -100), (84, -112), (96, -80)]
        pc.poly(pts, hair, edge)
    return pc.done()


def head(pal):
    skin, edge = pal["skin"], darker(pal["skin"], 0.72)
    pc = Piece(170, 178)
    pc.poly([(-13, -89), (13, -89), (13, -50), (-13, -50)], skin, edge)
    pc.poly([(-12, -88), (12, -88), (12, -48), (-12, -48)], skin)
    for s in (-1, 1):
        pc.ellipse(s * 66, -4, 11, 15, skin, edge)
    pc.ellipse(0, -1, 68, 66, skin, edge)
    pc.curve(0, -20, 5, 4, 200, 340, edge, 2)
    # Fringe: a cap over the top of the face with a wavy lower edge.
    hair, hedge = pal["hair"], darker(pal["hair"])
    cap = _arc_pts(0, 0, 73, 71, 8, 172)
    fringe = []
    for i in range(9):
        x = -64 + 16 * i
        fringe.append((x, 22 + (10 if i % 2 else 0) - abs(x) * 0.12))
    pc.poly(cap + fringe, hair, hedge)
    pc.curve(-18, 48, 26, 14, 40, 140, lighter(hair, 0.4), 3)
    return pc.done()


def eye_whites(pal):
    pc = Piece(100, 44)
    for s in (-1, 1):
        pc.ellipse(s * 24, 0, 14, 17, WHITE, INK, 1.5)
        pc.curve(s * 24, 0, 15, 18, 20, 160, INK, 3)
        pc.line([(s * 37, 10), (s * 43, 15)], INK, 2)
    return pc.done()


def eyes_open(pal):
    pc = Piece(100, 44)
    iris = pal["eyes"]
    for s in (-1, 1):
        pc.ellipse(s * 24, -2, 9, 11, iris, darker(iris), 1)
        pc.ellipse(s * 24, -2, 5, 6, (30, 20, 25, 255))
        pc.ellipse(s * 24 + 3, 2, 2.5, 2.5, WHITE)
    return pc.done()


def _lid_cover(pc, pal):
    for s in (-1, 1):
        pc.ellipse(s * 24, 1, 17, 20, pal["skin"])


def eyes_closed(pal):
    pc = Piece(104, 46)
    _lid_cover(pc, pal)
    for s in (-1, 1):
        pc.curve(s * 24, 2, 14, 8, 200, 340, INK, 3)
        pc.line([(s * 37, 0), (s * 42, -4)], INK, 2)
    return pc.done()


def eyes_happy(pal):
    pc = Piece(104, 46)
    _lid_cover(pc, pal)
    for s in (-1, 1):
        pc.curve(s * 24, -6, 13, 12, 20, 160, INK, 3)
    return pc.done()


def brows(pal, sad=False):
    pc = Piece(104, 26)
    c = darker(pal["hair"], 0.7)
    for s in (-1, 1):
        if sad:
            pc.line([(s * 40, -5), (s * 26, 0), (s * 13, 7)], c, 3.5)
        else:
            pc.curve(s * 26, -6, 14, 9, 30, 150, c, 3.5)
    return pc.done()


def mouth_smile(pal):
    pc = Piece(46, 24)
    pc.curve(0, 6, 16, 12, 200, 340, LIPS, 3.5)
    return pc.done()


def mouth_open(pal):
    pc = Piece(48, 34)
    pts = [(-19, 9)] + _arc_pts(0, 9, 19, 22, 180, 360) + [(19, 9)]
    pc.poly(pts, (120, 30, 45, 255), LIPS, 2.5)
    pc.ellipse(0, -7, 9, 5, (240, 120, 140, 255))
    pc.poly([(-15, 9), (15, 9), (13, 4), (-13, 4)], WHITE)
    return pc.done()


def mouth_sad(pal):
    pc = Piece(42, 22)
    pc.curve(0, -8, 14, 11, 20, 160, LIPS, 3.5)
    return pc.done()


def mouth_o(pal):
    pc = Piece(28, 30)
    pc.ellipse(0, 0, 8, 10, (120, 30, 45, 255), LIPS, 2.5)
    return pc.done()


def cheeks(pal):
    pc = Piece(136, 30)
    for s in (-1, 1):
        pc.ellipse(s * 46, 0, 14, 8, (255, 120, 145, 150))
    return pc.done()


def body(pal):
    dress, edge = pal["dress"], darker(pal["dress"])
    pc = Piece(184, 244)
    hem = []
    for i in range(9):
        x = 88 - 22 * i
        hem.append((x, -112 - (6 if i % 2 else 0)))
    pts = [(-48, 110), (48, 110), (36, 25), (80, -80)] + hem + [(-80, -80), (-36, 25)]
    pc.poly(pts, dress, edge, 2.5)
    pc.poly([(-37, 30), (37, 30), (36, 18), (-36, 18)], pal["accent"], darker(pal["accent"]))
    pc.ellipse(0, 110, 22, 12, WHITE, edge, 1.5)
    for x, y in [(-30, -60), (25, -40), (-5, -90), (50, -95), (-55, -100), (8, -20)]:
        pc.ellipse(x, y, 5, 5, lighter(dress, 0.5))
    return pc.done()


def leg(pal):
    skin, edge = pal["skin"], darker(pal["skin"], 0.72)
    pc = Piece(38, 184)
    pc.poly([(-10, 90), (10, 90), (9, -66), (-9, -66)], skin, edge, 1.5)
    pc.ellipse(4, -76, 17, 11, pal["shoes"], darker(pal["shoes"]), 2)
    return pc.done()


def upper_arm(pal):
    skin, edge = pal["skin"], darker(pal["skin"], 0.72)
    pc = Piece(34, 94)
    pc.poly([(-9, 14), (9, 14), (8, -44), (-8, -44)], skin, edge, 1.5)
    pc.ellipse(0, -44, 8, 4, skin)
    pc.poly([(-15, 44), (15, 44), (14, 6), (-14, 6)], pal["dress"], darker(pal["dress"]), 2)
    return pc.done()


def forearm(pal):
    skin, edge = pal["skin"], darker(pal["skin"], 0.72)
    pc = Piece(32, 94)
    pc.poly([(-8, 44), (8, 44), (7, -26), (-7, -26)], skin, edge, 1.5)
    pc.ellipse(0, -34, 12, 12, skin, edge, 1.5)
    pc.ellipse(0, 44, 8, 4, skin)
    return pc.done()


def soft_upper_arm(pal):
    """A rounded, tapering arm under a puffed sleeve: the round ends of arm and sleeve turn
    over the shoulder and the elbow without showing a seam."""
    skin, edge = pal["skin"], darker(pal["skin"], 0.72)
    dress, dress_edge = pal["dress"], darker(pal["dress"])
    pc = Piece(34, 94)
    pc.line([(0, 30), (0, -38)], edge, 21)
    pc.line([(0, 30), (0, -38)], skin, 18)
    pc.ellipse(0, 27, 16, 19, dress, dress_edge, 2)
    pc.curve(0, 14, 13, 6, 200, 340, dress_edge, 1.5)                 # the cuff's fold
    pc.curve(-3, 33, 7, 8, 100, 170, lighter(dress, 0.45), 2.5)      # shine on the puff
    return pc.done()


def soft_forearm(pal):
    skin, edge = pal["skin"], darker(pal["skin"], 0.72)
    pc = Piece(32, 94)
    pc.line([(0, 36), (0, -26)], edge, 19.5)
    pc.line([(0, 44), (0, -26)], skin, 16.5)  # no outline over the elbow: the arm runs on
    pc.ellipse(0, -33, 11, 12, skin, edge, 1.5)                      # the hand
    pc.curve(4, -30, 5, 6, 120, 250, edge, 1.2)                      # the thumb
    return pc.done()


def draw_all(pal, style, soft_arms=False):
    """Region name -> picture; soft_arms: the rounded arms with puffed sleeves."""
    arms = (soft_upper_arm(pal), soft_forearm(pal)) if soft_arms else (upper_arm(pal),
                                                                       forearm(pal))
    return {
        "hair_back": hair_back(pal, style), "head": head(pal), "eye_whites": eye_whites(pal),
        "eyes_open": eyes_open(pal), "eyes_closed": eyes_closed(pal),
        "eyes_happy": eyes_happy(pal), "brows": brows(pal), "brows_sad": brows(pal, True),
        "mouth_smile": mouth_smile(pal), "mouth_open": mouth_open(pal),
        "mouth_sad": mouth_sad(pal), "mouth_o": mouth_o(pal), "cheeks": cheeks(pal),
        "body": body(pal), "leg": leg(pal), "upper_arm": arms[0], "forearm": arms[1],
    }
