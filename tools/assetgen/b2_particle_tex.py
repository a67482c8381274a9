"""Small particle textures drawn with Pillow: white shapes that the emitter's colours tint.

Shapes are drawn at four times their size and scaled down, which smooths the edges.
"""

import io
import math
import random

from PIL import Image, ImageDraw

SUPER = 4
WHITE = (255, 255, 255, 255)
SHADE = (225, 228, 235, 255)


def _canvas(size):
    s = size * SUPER
    img = Image.new("RGBA", (s, s), (255, 255, 255, 0))
    return img, ImageDraw.Draw(img), s


def _finish(img, size):
    return img.resize((size, size), Image.LANCZOS)


def _star_points(cx, cy, outer, inner, points, turn=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(size):
    img, d, s = _canvas(size)
    c = s / 2
    d.polygon(_star_points(c, c * 1.04, s * 0.48, s * 0.2, 5), fill=SHADE)
    d.polygon(_star_points(c, c * 1.04, s * 0.40, s * 0.16, 5), fill=WHITE)
    return _finish(img, size)


def sparkle(size):
    img = _glow(size * SUPER, 0.5, 2.2, 150)
    d = ImageDraw.Draw(img)
    s = size * SUPER
    c = s / 2
    d.polygon(_star_points(c, c, s * 0.5, s * 0.07, 4), fill=WHITE)
    return _finish(img, size)


def heart(size):
    img, d, s = _canvas(size)
    pts = []
    for i in range(120):
        t = 2 * math.pi * i / 120
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((s / 2 + x * s / 36, s * 0.46 - y * s / 36))
    d.polygon(pts, fill=SHADE)
    d.ellipse([s * 0.24, s * 0.22, s * 0.4, s * 0.36], fill=WHITE)
    return _finish(img, size)


def note(size):
    img, d, s = _canvas(size)
    # Eighth note: tilted head, stem, flag.
    head = Image.new("RGBA", (s, s), (255, 255, 255, 0))
    ImageDraw.Draw(head).ellipse([s * 0.14, s * 0.64, s * 0.52, s * 0.9], fill=WHITE)
    head = head.rotate(20, center=(s * 0.33, s * 0.77), resample=Image.BICUBIC)
    img.alpha_composite(head)
    d.rectangle([s * 0.44, s * 0.12, s * 0.51, s * 0.78], fill=WHITE)
    d.polygon([(s * 0.5, s * 0.12), (s * 0.8, s * 0.34), (s * 0.76, s * 0.5), (s * 0.5, s * 0.3)],
              fill=WHITE)
    return _finish(img, size)


def _glow(s, radius, power, peak):
    img = Image.new("RGBA", (s, s), (255, 255, 255, 0))
    px = img.load()
    c = (s - 1) / 2.0
    for y in range(s):
        for x in range(s):
            r = math.hypot(x - c, y - c) / (s * radius)
            a = max(0.0, 1.0 - r) ** power
            px[x, y] = (255, 255, 255, int(round(peak * a)))
    return img


def puff(size):
    # Soft smoke ball: a wide falloff, no supersampling needed.
    return _glow(size, 0.5, 1.6, 235)


def droplet(size):
    img, d, s = _canvas(size)
    # Points along +x: the emitter turns it to its direction of motion.
    r = s * 0.24
    cx = s * 0.64
    d.ellipse([cx - r, s / 2 - r, cx + r, s / 2 + r], fill=WHITE)
    d.polygon([(s * 0.06, s / 2), (cx, s / 2 - r), (cx, s / 2 + r)], fill=WHITE)
    return _finish(img, size)


def bubble(size):
    img, d, s = _canvas(size)
    w = s * 0.09
    d.ellipse([w, w, s - w, s - w], fill=(255, 255, 255, 70), outline=WHITE, width=int(w))
    d.ellipse([s * 0.28, s * 0.24, s * 0.44, s * 0.38], fill=WHITE)
    return _finish(img, size)


def crumb(size, seed=7):
    img, d, s = _canvas(size)
    rng = random.Random(seed)
    pts = []
    for i in range(9):
        a = 2 * math.pi * i / 9
        r = s * rng.uniform(0.3, 0.47)
        pts.append((s / 2 + r * math.cos(a), s / 2 + r * math.sin(a)))
    d.polygon(pts, fill=SHADE)
    inner = [(s / 2 + (x - s / 2) * 0.7 - s * 0.04, s / 2 + (y - s / 2) * 0.7 - s * 0.04)
             for x, y in pts]
    d.polygon(inner, fill=WHITE)
    return _finish(img, size)


def confetti(size):
    img, d, s = _canvas(size)
    # A paper strip inside the square quad; the spin makes it flutter.
    d.rectangle([s * 0.12, s * 0.34, s * 0.88, s * 0.66], fill=WHITE)
    d.rectangle([s * 0.12, s * 0.58, s * 0.88, s * 0.66], fill=SHADE)
    return _finish(img, size)


SHAPES = {"star": star, "sparkle": sparkle, "heart": heart, "note": note, "puff": puff,
          "droplet": droplet, "bubble": bubble, "crumb": crumb, "confetti": confetti}


def png_bytes(img):
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=True)
    return buf.getvalue()
