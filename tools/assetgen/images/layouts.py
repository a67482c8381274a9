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

_SPA_FACE = [
    N("phase2_spaview_i-Pad-Size.png", 512, 384, z=1, sx=1.3),
    N("phase2_spaview_body.png", 515, 190, z=1),
    N("phase2_spaview_Face.png", 515, 480, z=1),
    N("phase2_spaview_Hair 1_Use.png", 519, 428, z=35),
    N("phase2_spaview_L_Eye_White_Part.png", 445, 487, z=1),
    N("phase2_spaview_R_Eye_White_Part.png", 595, 487, z=1),
    N("phase2_spaview_Eye_Ball.png", 448 + 8, 483 + 6, z=34.5),
    N("phase2_spaview_Eye_Ball.png", 595 + 8, 482 + 6, z=34.5),
    N("phase2_eye_skinpart_L.png", 445, 495, z=34.6),
    N("phase2_eye_skinpart_R.png", 598, 490, z=34.6),
    N("phase2_spaview_eye_ani_L_1.png", 445, 482, z=35),
    N("phase2_spaview_eye_ani_R_1.png", 598, 485, z=35),
    N("phase2_spaview_Dots.png", 515, 480, z=1),
] + [N("phase2_spaview_3 Pimple.png", x, y, z=30) for x, y in
     ((545, 550), (505, 480), (577, 420), (416, 400), (601, 390), (508, 563), (612, 427))]
_SPA_PAGE1 = [
    N("phase2_spaview_Penal.png", 513, 94, z=39, sx=1.3),
    N("phase2_spaview_1-Bottle_Penal.png", 310, 230, z=50),
    N("phase2_spaview_2 Soap_Penal.png", 400, 160, z=50),
    N("phase2_spaview_Towel_Penal.png", 570, 160, z=50),
    N("phase2_spaview_Shower_Penal.png", 800, 100, z=50),
    N("Next_Button.png", 980, 300, z=100),
    N("setingBTN_setting.png", 60, 711, z=5000),
]
LAYOUTS["spa"] = _SPA_FACE + _SPA_PAGE1 + [N("phase2_spaview_Dirty-Maskl.png", 521, 465, z=35.5)]
LAYOUTS["spa-closed-eyes-foam"] = (
    [n if "eye_ani" not in n[0] else N(n[0].replace("_1.png", "_3.png"), n[1], n[2], **n[3])
     for n in _SPA_FACE] +
    [N("phase2_spaview_Soap-Mask.png", 521, 465, z=1.5),
     N("phase2_spaview_3 Soap_Use.png", 600, 560, z=50),
     N("phase2_spaview_Cuke-1_Use.png", 444, 483, z=50)])
LAYOUTS["spa-gel"] = _SPA_FACE + [N("phase2_spaview_Creame-Mask.png", 521, 475, z=31)]
