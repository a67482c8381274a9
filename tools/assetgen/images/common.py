"""Shared cartoon pieces: placeholder card, round buttons, panels, arrows, labels."""

import math
import re
import zlib

from . import draws
from .pen import OUTLINE, darker, lighter, mix, rgba  # noqa: F401

PALETTE = [(255, 120, 160), (120, 190, 255), (255, 200, 80), (140, 220, 120), (190, 140, 255),
           (255, 150, 90), (90, 210, 200), (240, 100, 100), (250, 170, 220), (160, 200, 80)]


def seed(name):
    return zlib.crc32(name.encode("utf-8"))


def words(name):
    base = re.sub(r"\.(png|jpg)$", "", name)
    base = re.sub(r"[_\-]+", " ", base)
    return re.sub(r"\s+", " ", base).strip()


def placeholder(pen, entry):
    """A rounded card with the file's words: used only for names no module draws yet."""
    w, h = pen.w, pen.h
    c = PALETTE[seed(entry.name) % len(PALETTE)]
    pen.rect(2, 2, w - 2, h - 2, lighter(c, 0.3), width=2, r=min(w, h) / 6)
    pen.text(w / 2, h / 2, words(entry.name), min(h / 4, 18), fit=w - 8)


# --- shared cartoon pieces -----------------------------------------------------------------

WHITE = (255, 255, 255)
GOLD = (255, 205, 60)
SKY = (150, 210, 255)
PINK = (255, 130, 180)


def round_button(pen, fill, r=None, ring=(255, 255, 255)):
    """A glossy round button filling the pen."""
    w, h = pen.w, pen.h
    r = r or min(w, h) / 2 - 3
    cx, cy = w / 2, h / 2
    pen.circle(cx, cy - 2, r, darker(fill, 0.6), width=0)
    pen.circle(cx, cy, r, fill, width=3)
    pen.circle(cx, cy, r - 6, None, outline=lighter(fill, 0.5), width=2)
    pen.shine(cx - r * 0.3, cy + r * 0.45, r * 0.45, r * 0.22, 110)
    return cx, cy, r


def panel(pen, fill, border=None, r=24, inset=3):
    border = border or darker(fill, 0.75)
    pen.rect(inset, inset, pen.w - inset, pen.h - inset, fill, outline=OUTLINE, width=3, r=r)
    pen.rect(inset + 8, inset + 8, pen.w - inset - 8, pen.h - inset - 8, None, outline=border,
             width=3, r=max(2, r - 8))


def arrow(pen, cx, cy, w, h, fill, left=False):
    s = -1 if left else 1
    pts = [(-w / 2, h * 0.2), (0, h * 0.2), (0, h / 2), (w / 2, 0), (0, -h / 2), (0, -h * 0.2),
           (-w / 2, -h * 0.2)]
    pen.poly([(cx + s * x, cy + y) for x, y in pts], fill, width=3)


def label(pen, cx, cy, text, size, fill=WHITE, fit=None):
    pen.text(cx, cy, text, size, fill, fit=fit)


def shadow(pen, alpha=90):
    """A soft oval shadow filling the pen."""
    w, h = pen.w, pen.h
    pen.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, (40, 20, 40, alpha), width=0)
    pen.blur(2)


def cloud(pen, cx, cy, s, fill=(255, 255, 255), width=3):
    for dx, dy, r in ((-0.5, -0.05, 0.32), (-0.15, 0.15, 0.42), (0.25, 0.1, 0.38),
                      (0.55, -0.08, 0.28), (0.0, -0.15, 0.35)):
        pen.circle(cx + dx * s, cy + dy * s, r * s, fill, width=width)
    for dx, dy, r in ((-0.5, -0.05, 0.32), (-0.15, 0.15, 0.42), (0.25, 0.1, 0.38),
                      (0.55, -0.08, 0.28), (0.0, -0.15, 0.35)):
        pen.circle(cx + dx * s, cy + dy * s, r * s - width, fill, width=0)


@draws("Main_Brush_9.png")
def brush_dot(pen, e):
    # White so that the tint is the polish colour; a soft round print, white to its rim (the
    # blur alone would mix in the transparent black around it and draw a grey ring).
    pen.circle(12, 12, 10, (255, 255, 255, 255), width=0)
    pen.blur(0.8)
    pen.keep_alpha_only()


@draws("Indication2.png")
def indication(pen, e):
    c = 80
    pen.circle(c, c, 74, (255, 255, 255, 60), outline=(255, 255, 255), width=8)
    pen.circle(c, c, 74, None, outline=(255, 90, 160), width=4)
    pen.circle(c, c, 52, None, outline=(255, 230, 90), width=6)
    pen.circle(c, c, 22, (255, 255, 255, 160), outline=(255, 90, 160), width=4)


@draws("Next_Button.png", "Prev_Button.png")
def page_arrow(pen, e):
    left = e.name.startswith("Prev")
    pen.rect(4, 6, 76, 84, (255, 170, 210), width=3, r=20)
    pen.shine(40, 70, 26, 8)
    arrow(pen, 40, 45, 54, 52, (255, 255, 255), left=left)


def gear(pen, cx, cy, r, fill):
    pts = []
    for i in range(8):
        a = i * 45
        for da, rr in ((-16, 0.74), (-9, 1.0), (9, 1.0), (16, 0.74)):
            t = math.radians(a + da)
            pts.append((cx + r * rr * math.cos(t), cy + r * rr * math.sin(t)))
    pen.poly(pts, fill, width=2)
    pen.circle(cx, cy, r * 0.32, (150, 120, 230), width=2)


def house(pen, cx, cy, s, fill=(255, 255, 255)):
    pen.poly([(cx - s, cy), (cx, cy + s), (cx + s, cy)], (240, 90, 90), width=2)
    pen.rect(cx - s * 0.7, cy - s * 0.9, cx + s * 0.7, cy + 2, fill, width=2)
    pen.rect(cx - s * 0.2, cy - s * 0.9, cx + s * 0.2, cy - s * 0.3, (200, 130, 80), width=2)


def speaker(pen, cx, cy, s, on=True):
    pen.poly([(cx - s, cy - s * 0.4), (cx - s * 0.5, cy - s * 0.4), (cx, cy - s * 0.9),
              (cx, cy + s * 0.9), (cx - s * 0.5, cy + s * 0.4), (cx - s, cy + s * 0.4)],
             (255, 255, 255), width=2)
    if on:
        pen.arc(cx + s * 0.1, cy, s * 0.5, s * 0.6, -50, 50, (255, 255, 255), 4)
        pen.arc(cx + s * 0.1, cy, s * 0.9, s * 1.0, -50, 50, (255, 255, 255), 4)
    else:
        pen.line([(cx + s * 0.3, cy + s * 0.5), (cx + s * 1.1, cy - s * 0.5)], (255, 60, 60), 5)
        pen.line([(cx + s * 0.3, cy - s * 0.5), (cx + s * 1.1, cy + s * 0.5)], (255, 60, 60), 5)


@draws("setingBTN_setting.png", "setingBTN_menu.png", "setingBTN_soundon.png",
       "setingBTN_soundof.png")
def settings_button(pen, e):
    kind = e.name[len("setingBTN_"):-4]
    fill = {"setting": (150, 120, 230), "menu": (255, 140, 70), "soundon": (80, 190, 120),
            "soundof": (170, 170, 180)}[kind]
    cx, cy, r = round_button(pen, fill)
    if kind == "setting":
        gear(pen, cx, cy, r * 0.6, (255, 255, 255))
    elif kind == "menu":
        house(pen, cx, cy - 4, r * 0.55)
    else:
        speaker(pen, cx - 6, cy, r * 0.45, on=(kind == "soundon"))


def close_x(pen, cx, cy, r, fill=(240, 80, 90)):
    pen.circle(cx, cy - 2, r, darker(fill, 0.6), width=0)
    pen.circle(cx, cy, r, fill, width=3)
    s = r * 0.42
    pen.line([(cx - s, cy - s), (cx + s, cy + s)], (255, 255, 255), r * 0.22)
    pen.line([(cx - s, cy + s), (cx + s, cy - s)], (255, 255, 255), r * 0.22)
