#!/usr/bin/python3
"""Contact sheets of the generated images: one page per screen (the manifest's screen=).

usage: contact_sheet.py --assets DIR --out PAGES_DIR [--screen NAME] [--plays PLAYS_DIR]
(--plays defaults to build/tests/e2e/plays)

Each page shows every image of one screen on a checkerboard (so transparency shows), scaled
to fit its cell, with its file name and pixel size. Screens the game has are shown assembled
by the game itself: with --plays (the headless runner's output, build/tests/e2e/plays), each
play's screenshots make one page "<play>-screens.png". Pages named "<screen>-assembled.png"
(layouts.py) are only for screens no play shows yet.
"""

import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from manifest import load_manifest  # noqa: E402

PAGE_W = 1600
PLAYS = os.path.join(HERE, "..", "..", "build", "tests", "e2e", "plays")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def checker(w, h, s=10):
    im = Image.new("RGBA", (w, h), (235, 235, 235, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, s):
        for x in range((y // s) % 2 * s, w, 2 * s):
            d.rectangle([x, y, x + s - 1, y + s - 1], fill=(205, 205, 205, 255))
    return im


def thumb(im, big):
    limit = (420, 320) if big else (180, 180)
    f = min(limit[0] / im.width, limit[1] / im.height, 1.0 if not big else 1.0)
    return im.resize((max(1, int(im.width * f)), max(1, int(im.height * f))), Image.LANCZOS), f


def sheet(title, items, out_path):
    font = ImageFont.truetype(FONT, 12)
    head = ImageFont.truetype(FONT, 22)
    cells = []
    for name, im in items:
        t, f = thumb(im, im.width >= 400)
        cw = max(t.width, 150) + 16
        ch = t.height + 40
        cells.append((name, im.size, t, f, cw, ch))
    rows, row, x = [], [], 0
    for c in cells:
        if row and x + c[4] > PAGE_W:
            rows.append(row)
            row, x = [], 0
        row.append(c)
        x += c[4]
    if row:
        rows.append(row)
    height = 50 + sum(max(c[5] for c in r) + 8 for r in rows)
    page = Image.new("RGBA", (PAGE_W, height), (255, 255, 255, 255))
    d = ImageDraw.Draw(page)
    d.text((12, 12), title, font=head, fill=(0, 0, 0))
    y = 50
    for r in rows:
        x = 0
        rh = max(c[5] for c in r)
        for name, size, t, f, cw, ch in r:
            bg = checker(t.width, t.height)
            bg.alpha_composite(t)
            page.paste(bg, (x + 8, y))
            label = name if len(name) <= 30 else name[:28] + "…"
            d.text((x + 8, y + t.height + 3), label, font=font, fill=(0, 0, 0))
            d.text((x + 8, y + t.height + 18), f"{size[0]}x{size[1]}" +
                   ("" if f >= 1 else f"  (shown x{f:.2f})"), font=font, fill=(90, 90, 90))
            x += cw
        y += rh + 8
    page.convert("RGB").save(out_path, optimize=True)


def screenshot_pages(plays, out_dir, only=None):
    """One page per play folder of its screenshots, in the order they were taken. Returns
    the screens shown (the first word of each screenshot's name, e.g. "spa" of
    "spa_foam_washed")."""
    shown = set()
    for play in sorted(os.listdir(plays)):
        folder = os.path.join(plays, play)
        shots = sorted((f for f in os.listdir(folder) if f.endswith(".png")) if
                       os.path.isdir(folder) else [],
                       key=lambda f: os.path.getmtime(os.path.join(folder, f)))
        if only:
            shots = [f for f in shots if f.startswith(only)]
        if not shots:
            continue
        items = [(f, Image.open(os.path.join(folder, f)).convert("RGBA")) for f in shots]
        shown.update(f.split("_")[0] for f in shots)
        out = os.path.join(out_dir, f"{play}-screens.png")
        sheet(f"{play}: {len(items)} screenshots of the headless runner", items, out)
        print(out)
    return shown


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--screen", default=None)
    ap.add_argument("--plays", default=PLAYS, help="the headless plays' folder")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    groups = {}
    for e in load_manifest(os.path.join(HERE, "manifest")):
        if e.source != "images":
            continue
        groups.setdefault(e.attrs.get("screen", "other"), []).append(e.name)
    for screen, names in sorted(groups.items()):
        if args.screen and screen != args.screen:
            continue
        items = []
        for n in names:
            p = os.path.join(args.assets, n)
            if os.path.isfile(p):
                items.append((n, Image.open(p).convert("RGBA")))
        if items:
            out = os.path.join(args.out, f"{screen}.png")
            sheet(f"{screen}: {len(items)} images", items, out)
            print(out)
    shown = set()
    if os.path.isdir(args.plays):
        shown = screenshot_pages(args.plays, args.out, args.screen)
    from images import layouts
    for screen, nodes in layouts.LAYOUTS.items():
        if args.screen and not screen.startswith(args.screen):
            continue
        base = screen.split("-")[0]
        if any(base.startswith(w) or w.startswith(base) for w in shown):
            continue  # the game's own screenshots show it
        out = os.path.join(args.out, f"{screen}-assembled.png")
        layouts.assemble(args.assets, nodes).convert("RGB").save(out, optimize=True)
        print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
