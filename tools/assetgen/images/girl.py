"""Drawing the girl: helpers shared by the spa, makeup and dress-up characters.

Every function draws in design coordinates; a Face gives the geometry of one screen's girl.
"""

from dataclasses import dataclass

from .pen import OUTLINE, darker, lighter

SKIN = (255, 219, 192)
SKIN_SHADE = (245, 190, 165)
CHEEK = (255, 160, 170, 140)
EYE_WHITE = (255, 255, 255)
HAIR = (120, 70, 45)


@dataclass
class Face:
    cx: float
    cy: float
    rx: float
    ry: float
    eyes: tuple          # ((x, y), (x, y)) centres of the eye whites
    eye_r: tuple         # (rx, ry) of one eye white
    mouth: tuple         # centre of the mouth
    scale: float = 1.0   # line widths
    ears: tuple = None   # ((x, y), (x, y)) or None

    def w(self, v):
        return max(1.0, v * self.scale)


def face_shape(pen, f, fill=SKIN, outline=OUTLINE, width=None):
    width = f.w(4) if width is None else width
    if f.ears:
        for ex, ey in f.ears:
            pen.ellipse(ex, ey, f.rx * 0.16, f.ry * 0.17, fill, outline, width)
            pen.ellipse(ex, ey, f.rx * 0.08, f.ry * 0.09, SKIN_SHADE, width=0)
    pen.ellipse(f.cx, f.cy, f.rx, f.ry, fill, outline, width)


def face_mask(pen, f):
    """The face silhouette as an opaque layer (for cutting)."""
    m = pen.layer()
    m.ellipse(f.cx, f.cy, f.rx, f.ry, (0, 0, 0), width=0)
    return m


def face_features(pen, f, brows=True, nose=True, mouth=True, cheeks=True):
    (lx, ly), (rx, ry) = f.eyes
    erx, ery = f.eye_r
    if brows:
        for x, y, s in ((lx, ly, -1), (rx, ry, 1)):
            pen.arc(x, y + ery * 1.6, erx * 0.9, ery * 0.5, 25, 155, darker(HAIR, 0.8), f.w(5))
    if cheeks:
        for x, y in ((lx - erx * 0.2, f.mouth[1] + (ly - f.mouth[1]) * 0.35),
                     (rx + erx * 0.2, f.mouth[1] + (ry - f.mouth[1]) * 0.35)):
            pen.ellipse(x, y, erx * 0.75, ery * 0.55, CHEEK, width=0)
    if nose:
        nx, ny = f.cx, (ly + f.mouth[1]) / 2
        pen.arc(nx, ny, erx * 0.22, ery * 0.25, 200, 340, SKIN_SHADE, f.w(4))
    if mouth:
        mx, my = f.mouth
        pen.arc(mx, my + ery * 0.4, erx * 0.55, ery * 0.55, 210, 330, (200, 70, 90), f.w(5))


def eye_white(pen, x, y, erx, ery, f):
    pen.ellipse(x, y, erx, ery, EYE_WHITE, OUTLINE, f.w(3))


def eye_ring(pen, f, index, grow=1.45, draw_face=None, lower=False):
    """The skin around one eye with the eye opening left clear: drawn over the eye balls, it
    hides them where they roll past the eye white. lower: only the half under the eye (the
    eye balls of that girl never roll past the top, so eye shadow above stays visible)."""
    x, y = f.eyes[index]
    erx, ery = f.eye_r
    skin = pen.layer()
    if draw_face:
        draw_face(skin)
    else:
        face_shape(skin, f)
    region = pen.layer()
    region.ellipse(x, y, erx * grow, ery * grow * 1.15, (0, 0, 0), width=0)
    if lower:
        top = pen.layer()
        top.rect(x - erx * 2, y + ery * 0.2, x + erx * 2, y + ery * 3, (0, 0, 0), width=0)
        region.cut(top)
    skin.keep(region)
    hole = pen.layer()
    hole.ellipse(x, y, erx, ery, (0, 0, 0), width=0)
    skin.cut(hole)
    pen.merge(skin)
    pen.ellipse(x, y, erx, ery, None, OUTLINE, f.w(3))


def eye_ball(pen, cx, cy, r, iris=(110, 75, 50), pupil=(30, 20, 20), width=2):
    pen.circle(cx, cy, r, iris, OUTLINE, width)
    pen.circle(cx, cy, r * 0.62, lighter(iris, 0.25), width=0)
    pen.circle(cx, cy, r * 0.42, pupil, width=0)
    pen.circle(cx - r * 0.3, cy + r * 0.32, r * 0.22, (255, 255, 255), width=0)
    pen.circle(cx + r * 0.25, cy - r * 0.22, r * 0.1, (255, 255, 255), width=0)


def upper_lid(pen, x, y, erx, ery, f, lashes=3, colour=OUTLINE, length=1.0, curl=0.0):
    pen.arc(x, y, erx * 1.04, ery * 1.05, 10, 170, colour, f.w(5))
    import math
    for i in range(lashes):  # each lash sweeps up and curls outwards, thinning to its tip
        t = (i + 1) / (lashes + 1)
        a = math.radians(170 - 160 * t)
        bx, by = x + erx * 1.04 * math.cos(a), y + ery * 1.05 * math.sin(a)
        dx = math.cos(a) * 0.6 + curl
        tx, ty = bx + dx * erx * 0.35 * length, by + ery * 0.5 * length
        ux, uy = ty - by, bx - tx  # across the lash
        k = f.w(3.8) / 2 / max(1e-6, math.hypot(ux, uy))
        pen.poly([(bx + ux * k, by + uy * k), (tx, ty), (bx - ux * k, by - uy * k)], colour,
                 width=0)


def closed_lid(pen, x, y, erx, ery, f, amount=1.0, skin=SKIN):
    """Eyelid skin over the top `amount` of the eye (1 = closed)."""
    lid = pen.layer()
    lid.ellipse(x, y, erx * 1.06, ery * 1.08, skin, width=0)
    keep = pen.layer()
    keep.rect(x - erx * 1.2, y + ery * 1.2 - 2.4 * ery * amount, x + erx * 1.2, y + ery * 1.3,
              (0, 0, 0), width=0)
    lid.keep(keep)
    pen.merge(lid)
    pen.arc(x, y, erx * 1.04, ery * 1.05, 10, 170, OUTLINE, f.w(3))
    if amount >= 1.0:
        pen.arc(x, y + ery * 0.1, erx * 0.95, ery * 0.45, 195, 345, OUTLINE, f.w(5))
        for dx in (-0.5, 0.0, 0.5):
            pen.line([(x + dx * erx, y - ery * 0.3), (x + dx * erx * 1.3, y - ery * 0.8)],
                     OUTLINE, f.w(3))
    else:
        yy = y + ery * 1.05 - 2.1 * ery * amount
        pen.line([(x - erx, yy), (x + erx, yy)], OUTLINE, f.w(4))
