"""Where the game puts the sprites of each screen, for the assembled contact sheets.

A node is (image, x, y, options): design position of the anchor point; options: z, sx, sy,
anchor (fraction of the picture), rot (degrees clockwise), parent (index of an earlier node:
x, y are then in the parent's picture, measured from its bottom-left corner, scale 1).
Nodes draw in order of z, equal z in list order.
"""

import os

from PIL import Image

LAYOUTS = {}


def N(image, x, y, **kw):
    return (image, x, y, kw)


def assemble(assets, nodes, size=(1024, 768)):
    page = Image.new("RGBA", size, (40, 40, 40, 255))
    placed = []  # (abs x, abs y of the picture's bottom-left, picture size) per node
    draws = []
    for i, (image, x, y, kw) in enumerate(nodes):
        path = os.path.join(assets, image)
        im = Image.open(path).convert("RGBA") if os.path.isfile(path) else None
        w, h = im.size if im else (0, 0)
        sx, sy = kw.get("sx", 1.0), kw.get("sy", 1.0)
        ax, ay = kw.get("anchor", (0.5, 0.5))
        z = kw.get("z", 0)
        if "parent" in kw:
            px, py, _ = placed[kw["parent"]]
            x, y = px + x, py + y
            z = nodes[kw["parent"]][3].get("z", 0) + kw.get("z", 0) * 1e-3
        placed.append((x - ax * w * sx, y - ay * h * sy, (w, h)))
        if im is not None and sx > 0 and sy > 0:
            draws.append((z, i, im, x, y, sx, sy, ax, ay, kw.get("rot", 0)))
    for z, i, im, x, y, sx, sy, ax, ay, rot in sorted(draws, key=lambda d: (d[0], d[1])):
        w, h = max(1, int(im.width * sx)), max(1, int(im.height * sy))
        im = im.resize((w, h), Image.LANCZOS)
        left, top = x - ax * w, size[1] - (y + (1 - ay) * h)
        if rot:
            cx, cy = left + w / 2, top + h / 2
            im = im.rotate(-rot, resample=Image.BICUBIC, expand=True)
            left, top = cx - im.width / 2, cy - im.height / 2
        page.alpha_composite(im, (int(round(left)), int(round(top))))
    return page
