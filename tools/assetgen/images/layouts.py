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
            if kw["parent"] < 0:  # relative: -1 is the node just before
                kw = dict(kw, parent=i + kw["parent"])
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


_CANDY_ROWS = ((527, 1), (463, 2), (364, 3))
LAYOUTS["water"] = (
    [N(f"Phase1_background{n}.png", x, y, z=n) for n, (x, y) in
     enumerate([(512, 539), (505, 434), (513, 342), (513, 239), (513, 156), (88, 384),
                (935, 384), (512, 74)], 1)] +
    [N(f"Phase1_candy{(i + r) % 4 + 1}.png", 140 + 190 * i + 60 * r, y, z=z)
     for r, (y, z) in enumerate(_CANDY_ROWS) for i in range(4)] +
    [N("phase1_progressBarBG.png", 510, 724, z=10),
     N("phase1_progressBarInside.png", 536, 724, z=11, sx=0.6, anchor=(0, 0.5)),
     N("phase1_01_Machine_Shooting_pipe.png", 500, 181, z=12, anchor=(0.5, 0), rot=20),
     N("phase1_02_Machine_Stand.png", 499, 178, z=13),
     N("phase1_03_Machine_Shadow.png", 46, 6, z=-1, parent=-1),
     N("phase1_01_Timer.png", 967, 705, z=14),
     N("phase1_03_Red_Part.png", 45, 55, z=1, parent=-1),
     N("phase1_04_Clock-hand.png", 45, 55, z=2, parent=-2, anchor=(0.45, 0.19), rot=60)])
