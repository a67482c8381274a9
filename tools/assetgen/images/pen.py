"""A drawing surface in the game's coordinates: x right, y UP, units of the design canvas.

A Pen looks through a window (x0, y0, width, height) onto an endless plane. Pictures that stand
alone use the window (0, 0, w, h); pieces of a character use the window of the rectangle the
game covers with that sprite, so that drawing the whole character into each piece's window
cuts the piece out exactly where it belongs. Drawing happens at SS times the size and is scaled
down at the end, which gives smooth edges.
"""

import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 3  # supersampling factor
OUTLINE = (70, 40, 60, 255)
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
_fonts = {}


# Scripts DejaVu lacks come from Debian's Noto fonts: (first, last code point, file, face index).
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
NOTO_DEVANAGARI = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf"
SCRIPT_FONTS = [
    (0x0900, 0x097F, NOTO_DEVANAGARI, 0),
    (0x3040, 0x30FF, NOTO_CJK, 0),  # kana: the Japanese face
    (0xAC00, 0xD7AF, NOTO_CJK, 1),  # hangul: the Korean face
    (0x4E00, 0x9FFF, NOTO_CJK, 2),  # ideographs: the Simplified Chinese face
]


def script_font(text):
    """The (file, index) that draws `text`, or None when DejaVu covers it."""
    for first, last, path, index in SCRIPT_FONTS:
        if any(first <= ord(ch) <= last for ch in text):
            return path, index
    return None


def font(size, bold=True, text=""):
    special = script_font(text)
    key = (int(size), bold, special)
    if key not in _fonts:
        if special:
            _fonts[key] = ImageFont.truetype(special[0], int(size), index=special[1])
        else:
            fn = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
            _fonts[key] = ImageFont.truetype(os.path.join(FONT_DIR, fn), int(size))
    return _fonts[key]


def rgba(c, a=None):
    if c is None:
        return None
    if len(c) == 3:
        c = (c[0], c[1], c[2], 255)
    if a is not None:
        c = (c[0], c[1], c[2], a)
    return tuple(int(v) for v in c)


def mix(c1, c2, t):
    """Colour between c1 (t = 0) and c2 (t = 1)."""
    c1, c2 = rgba(c1), rgba(c2)
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def darker(c, f=0.7):
    c = rgba(c)
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])


def lighter(c, f=0.5):
    return mix(c, (255, 255, 255, rgba(c)[3]), f)


class Pen:
    def __init__(self, w, h, x0=0.0, y0=0.0, ss=SS, bg=(0, 0, 0, 0)):
        self.w, self.h, self.x0, self.y0, self.ss = w, h, x0, y0, ss
        self.img = Image.new("RGBA", (max(1, int(round(w * ss))), max(1, int(round(h * ss)))),
                             rgba(bg))
        self.d = ImageDraw.Draw(self.img)

    # --- coordinates -----------------------------------------------------------------------
    def P(self, x, y):
        return ((x - self.x0) * self.ss, (self.y0 + self.h - y) * self.ss)

    def S(self, v):
        return v * self.ss

    def layer(self):
        """An empty pen with the same window."""
        return Pen(self.w, self.h, self.x0, self.y0, self.ss)

    @property
    def cx(self):
        return self.x0 + self.w / 2

    @property
    def cy(self):
        return self.y0 + self.h / 2

    # --- translucent colours ------------------------------------------------------------
    # ImageDraw replaces pixels; a colour with alpha < 255 is drawn on a scratch layer and
    # blended, so that it lies over what is below instead of punching a hole into it.
    def _begin(self, *colours):
        if any(c is not None and len(c) == 4 and c[3] < 255 for c in colours):
            self._scratch = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            return ImageDraw.Draw(self._scratch)
        self._scratch = None
        return self.d

    def _end(self):
        if self._scratch is not None:
            self.img.alpha_composite(self._scratch)
            self._scratch = None

    # --- shapes ----------------------------------------------------------------------------
    def ellipse(self, cx, cy, rx, ry, fill=None, outline=OUTLINE, width=3):
        x0, y0 = self.P(cx - rx, cy + ry)
        x1, y1 = self.P(cx + rx, cy - ry)
        d = self._begin(rgba(fill), rgba(outline) if width else None)
        d.ellipse([x0, y0, x1, y1], fill=rgba(fill), outline=rgba(outline) if width else None,
                  width=int(self.S(width)) if width else 0)
        self._end()

    def circle(self, cx, cy, r, fill=None, outline=OUTLINE, width=3):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def rect(self, x0, y0, x1, y1, fill=None, outline=OUTLINE, width=3, r=0):
        a = self.P(min(x0, x1), max(y0, y1))
        b = self.P(max(x0, x1), min(y0, y1))
        kw = dict(fill=rgba(fill), outline=rgba(outline) if width else None,
                  width=int(self.S(width)) if width else 0)
        d = self._begin(kw["fill"], kw["outline"])
        if r:
            d.rounded_rectangle([a, b], radius=self.S(r), **kw)
        else:
            d.rectangle([a, b], **kw)
        self._end()

    def box(self, cx, cy, w, h, fill=None, outline=OUTLINE, width=3, r=0):
        self.rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, fill, outline, width, r)

    def poly(self, pts, fill=None, outline=OUTLINE, width=3):
        p = [self.P(x, y) for x, y in pts]
        if fill is not None:
            d = self._begin(rgba(fill))
            d.polygon(p, fill=rgba(fill))
            self._end()
        if outline is not None and width:
            d = self._begin(rgba(outline))
            d.line(p + [p[0]], fill=rgba(outline), width=int(self.S(width)), joint="curve")
            self._caps(d, p, outline, width)
            self._end()

    def line(self, pts, fill=OUTLINE, width=3, round_caps=True):
        p = [self.P(x, y) for x, y in pts]
        d = self._begin(rgba(fill))
        d.line(p, fill=rgba(fill), width=max(1, int(self.S(width))), joint="curve")
        if round_caps:
            self._caps(d, p, fill, width)
        self._end()

    def _caps(self, d, p, fill, width):
        r = self.S(width) / 2
        if r < 1.5:
            return
        for x, y in p:
            d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(fill))

    def curve(self, pts, steps=24):
        """Points along a Catmull-Rom curve through pts."""
        out = []
        n = len(pts)
        for i in range(n - 1):
            p0 = pts[max(i - 1, 0)]
            p1, p2 = pts[i], pts[i + 1]
            p3 = pts[min(i + 2, n - 1)]
            for s in range(steps):
                t = s / steps
                t2, t3 = t * t, t * t * t
                out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t +
                                        (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                                        (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3)
                                 for k in range(2)))
        out.append(pts[-1])
        return out

    def blob(self, pts, fill=None, outline=OUTLINE, width=3):
        """A smooth closed shape through pts."""
        closed = pts + pts[:3]
        c = self.curve(closed)
        seg = len(c) // (len(closed) - 1)
        c = c[seg:seg * (len(pts) + 1)]
        self.poly(c, fill, outline, width)

    def arc(self, cx, cy, rx, ry, a0, a1, fill=OUTLINE, width=3):
        """Arc from angle a0 to a1 (degrees, counter-clockwise from +x, as in maths)."""
        pts = [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
               for a in _frange(a0, a1, 48)]
        self.line(pts, fill, width)

    def pie(self, cx, cy, r, a0, a1, fill, outline=None, width=0):
        pts = [(cx, cy)] + [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
                            for a in _frange(a0, a1, 64)]
        self.poly(pts, fill, outline, width)

    def star(self, cx, cy, r, fill, outline=OUTLINE, width=2, points=5, inner=0.45, rot=90):
        pts = []
        for i in range(points * 2):
            rr = r if i % 2 == 0 else r * inner
            a = math.radians(rot + i * 180 / points)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.poly(pts, fill, outline, width)

    def heart(self, cx, cy, r, fill, outline=OUTLINE, width=2):
        pts = []
        for i in range(64):
            t = 2 * math.pi * i / 64
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + x * r / 16, cy + y * r / 16))
        self.poly(pts, fill, outline, width)

    def flower(self, cx, cy, r, petal, centre=(255, 220, 80), petals=5, width=2, rot=90):
        for i in range(petals):
            a = math.radians(rot + i * 360 / petals)
            self.circle(cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.45, petal,
                        width=width)
        self.circle(cx, cy, r * 0.35, centre, width=width)

    def shine(self, cx, cy, rx, ry, alpha=120):
        self.ellipse(cx, cy, rx, ry, (255, 255, 255, alpha), width=0)

    # --- text ------------------------------------------------------------------------------
    def text(self, cx, cy, s, size, fill=(255, 255, 255), stroke=OUTLINE, stroke_width=None,
             bold=True, fit=None):
        """Text centred on (cx, cy); fit = max width (design units) shrinks the font."""
        size = float(size)
        f = font(self.S(size), bold, s)
        if fit:
            while size > 6:
                f = font(self.S(size), bold, s)
                l, t, r, b = self.d.textbbox((0, 0), s, font=f)
                if r - l <= self.S(fit):
                    break
                size *= 0.92
        sw = self.S(stroke_width if stroke_width is not None else max(1.5, size / 9))
        x, y = self.P(cx, cy)
        d = self._begin(rgba(fill), rgba(stroke))
        d.text((x, y), s, font=f, fill=rgba(fill), anchor="mm",
               stroke_width=int(sw) if stroke else 0, stroke_fill=rgba(stroke))
        self._end()

    # --- whole-layer operations -------------------------------------------------------------
    def merge(self, other, opacity=1.0):
        """Draws another pen of the same window over this one."""
        im = other.img
        if opacity < 1.0:
            im = im.copy()
            im.putalpha(im.getchannel("A").point(lambda a: int(a * opacity)))
        self.img.alpha_composite(im)

    def cut(self, mask):
        """Makes this layer transparent where the mask pen is opaque."""
        a = self.img.getchannel("A")
        inv = ImageChops.invert(mask.img.getchannel("A"))
        self.img.putalpha(ImageChops.multiply(a, inv))

    def keep(self, mask):
        """Keeps this layer only where the mask pen is opaque."""
        a = self.img.getchannel("A")
        self.img.putalpha(ImageChops.multiply(a, mask.img.getchannel("A")))

    def blur(self, radius):
        self.img = self.img.filter(ImageFilter.GaussianBlur(self.S(radius)))
        self.d = ImageDraw.Draw(self.img)

    def keep_alpha_only(self):
        """White everywhere, keeping the alpha: a print that takes its colour from a tint."""
        alpha = self.img.getchannel("A")
        white = Image.new("L", alpha.size, 255)
        self.img = Image.merge("RGBA", (white, white, white, alpha))
        self.d = ImageDraw.Draw(self.img)

    def paste(self, im, cx, cy, angle=0.0, scale=1.0):
        """Pastes a picture (at this pen's supersampling) centred on (cx, cy), turned
        clockwise by angle degrees."""
        if scale != 1.0:
            im = im.resize((max(1, int(im.width * scale)), max(1, int(im.height * scale))),
                           Image.LANCZOS)
        if angle:
            im = im.rotate(-angle, resample=Image.BICUBIC, expand=True)
        x, y = self.P(cx, cy)
        self.img.alpha_composite(im, (int(round(x - im.width / 2)), int(round(y - im.height / 2))))

    def draw_turned(self, cx, cy, angle, w, h, fn):
        """Runs fn(pen) on a local pen of w x h centred on the origin, then pastes it at
        (cx, cy) turned clockwise by angle degrees."""
        p = Pen(w, h, -w / 2, -h / 2, self.ss)
        fn(p)
        self.paste(p.img, cx, cy, angle)

    def result(self):
        # box filter: plain area averaging, no ringing at edges
        return self.img.resize((int(round(self.w)), int(round(self.h))), Image.BOX)


def _frange(a0, a1, n):
    return [a0 + (a1 - a0) * i / n for i in range(n + 1)]
