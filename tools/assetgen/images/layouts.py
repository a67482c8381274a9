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

_MAKEUP = [
    N("makeUp_BG_IPad.png", 512, 384, z=1, sx=1.3),
    N("makeUp_Bottom Penal.png", 512, 91, z=5, sx=2),
    N("makeUp_SidePenal.png", 990, 476, z=20),
    N("makeUp_characterBody.png", 501, 203, z=1),
    N("makeUp_characterFace.png", 498, 504, z=1),
    N("makeUp_L_Eye_White_Part.png", 430, 501, z=2),
    N("makeUp_R_Eye_White_Part.png", 578, 502, z=2),
    N("makeUp_Lence3.png", 431 + 5, 498 - 3, z=2),
    N("makeUpEye_Ball.png", 578 + 5, 497 - 3, z=2),
    N("makeUp_OT_Left_Eyepart.png", 429, 505, z=2),
    N("makeUp_OT_Right_Eyepart.png", 582, 508, z=2),
    N("makeUp_EyeLash5.png", 503, 517, z=2),
    N("makeUpHair4.png", 500, 458, z=3),
    N("makeUp_EyeShadow2.png", 507, 507, z=1),
    N("makeUp_Blusher3.png", 499, 421, z=1),
    N("makeUp_Lips1.png", 500, 412, z=1),
    N("makeUp_EarRing7.png", 501, 414, z=4),
    N("makeUp_NeckLess1.png", 502, 299, z=1),
    N("makeUpThumb1.png", 383, 165, z=21),
    N("makeUpThumb2.png", 734, 170, z=21),
    N("Next_Button.png", 850, 240, z=100),
] + [N(f"makeU_LipsThumb{n}.png", 980, 235 + 1200 - 115 * n - 720, z=22) for n in range(1, 5)]
LAYOUTS["makeup"] = _MAKEUP
LAYOUTS["makeup-plain"] = [n for n in _MAKEUP if not any(
    k in n[0] for k in ("EyeLash", "EyeShadow", "Blusher", "Lips", "EarRing", "NeckLess"))] + [
    N("makeUp_L_Eye_Less.png", 426, 507, z=2), N("makeUp_R_Eye_Less.png", 582, 507, z=2)]


def _dressup(items):
    hair_pos = {1: (106, 60), 2: (105, 107), 3: (99, 110), 4: (99, 110), 5: (99, 93),
                6: (103, 73), 7: (102, 70), 8: (99, 110), 9: (102, 89), 10: (110, 82)}
    head_pos = {1: (103, 152), 2: (94, 184), 3: (104, 178), 4: (99, 172), 5: (14, 172),
                6: (103, 191), 7: (16, 163), 8: (4, 168), 9: (123, 154), 10: (96, 174)}
    hair, head, ear, neck, dress, shoe, bag, mk = items
    nodes = [
        N("dressup_I Pad Size.png", 512, 386, z=1, sx=1.3),
        N("dressup_Side _penal.png", 879, 439, z=2)] + [
        N(f"dressup_{k}_Button{'ON' if k == 5 else 'OFF'}.png", 944, 680 - 80 * (k - 1), z=3)
        for k in range(1, 8)] + [
        N("dressup_body.png", 473, 338, z=3),
        N("dressup_Face.png", 468, 618, z=3.1)]
    body, face = len(nodes) - 2, len(nodes) - 1
    lens = f"Phase4_Lence{mk}.png" if mk else None
    nodes += [N("dressup_L_Eye_White_Part.png", 63, 92, parent=face),
              N("dressup_R_Eye_White_Part.png", 144, 91, parent=face),
              N(lens or "dressup_L_Eye_Ball.png", 63 + 2, 84, parent=face),
              N(lens or "dressup_R_Eye_Ball.png", 144 + 2, 84, parent=face),
              N("L_Eye_Part.png", 66, 91, parent=face), N("R_Eye_Part.png", 145, 90, parent=face)]
    if mk:
        nodes += [N(f"Phase4_eyeShadow{mk}.png", 105, 91, parent=face, z=-0.5),
                  N(f"Phase4_EyeLesh{mk}.png", 104, 98, parent=face, z=2),
                  N(f"Phase4_Blusher{mk}.png", 103, 37, parent=face),
                  N(f"Phase4_Lips{mk}.png", 102, 38, parent=face, z=1)]
    else:
        nodes += [N("dressup_L_Eye_Lash.png", 63, 92, parent=face, z=1),
                  N("dressup_R_Eye_Lash.png", 144, 91, parent=face, z=1)]
    nodes += [N(f"dressup_Hair {hair}_Use.png", *hair_pos[hair], parent=face, z=2)]
    if head:
        nodes += [N(f"dressup_Headset {head}_Use.png", *head_pos[head], parent=face, z=3)]
    if ear:
        nodes += [N(f"dressup_Earing {ear}_Use.png", 100, 47, parent=face, z=3)]
    nodes += [N(f"dressup_Dress {dress}_Use.png", 165, 238, parent=body, z=1)]
    if neck:
        nodes += [N(f"dressup_Neckless {neck}_Use.png", 166, 381, parent=body, z=2)]
    if shoe:
        nodes += [N(f"dressup_Shoe {shoe}_Use.png", 164, 14, parent=body, z=1)]
    if bag:
        nodes += [N(f"dressup_Beg {bag}_Use.png", 12, 187, parent=body, z=1)]
    nodes += [N(f"dressup_Dress {n}_Penal.png", 806, 170 + 50 + 115 * (9 - n) - 400, z=22)
              for n in range(5, 10)]
    return nodes


LAYOUTS["dressup-plain"] = _dressup((10, 0, 0, 0, 8, 0, 0, 0))
LAYOUTS["dressup"] = _dressup((2, 3, 7, 1, 3, 2, 2, 4))
LAYOUTS["dressup-b"] = _dressup((8, 10, 4, 6, 7, 4, 5, 9))

LAYOUTS["nails"] = (
    [N("NailArtBg_2.png", 512, 384, z=1), N("big_hand_1.png", 369, 224, z=1)] +
    [N(f"nailShap{s}_fingar{k}.png", x, y, z=2) for s, (k, (x, y)) in zip(
        (1, 2, 3, 4, 5), enumerate(((433, 682), (347, 703), (272, 688), (187, 588),
                                    (555, 485)), 1))] +
    [N("nailArt_Side Penal.png", 885, 417, z=1), N("NailArtSidePenal.png", 715, 413, z=2)] +
    [N(f"mainButtonThumb{n}.png", 877, 703 - 110 * n, z=10) for n in range(1, 5)] +
    [N(f"thumb_Background{n}.png", 709, 715 - 100 * n, z=5) for n in range(1, 6)] +
    [N("Indication2.png", 433, 682, z=500, sx=0.5, sy=0.5)])
LAYOUTS["nails2"] = (
    [N("NailArtBg_4.png", 512, 384, z=1), N("Apply all_Button.png", 448, 690, z=25),
     N("Right _Button.png", 556, 690, z=25), N("bigFinger.png", 327, 257, z=2),
     N("bigNail3.png", 325, 467, z=2), N("Nail-Stamp-1_Use.png", 326, 429, z=3),
     N("3Nail tap 2_Use.png", 321, 609, z=3), N("Sticker Use_2.png", 250, 300, z=25),
     N("nailArt_Side Penal.png", 885, 417, z=1), N("NailArtSidePenal.png", 715, 413, z=2),
     N("Common_Dustbin.png", 205, 690, z=20)] +
    [N(f"mainButtonThumb{n}.png", 877, 593 - 115 * (n - 5), z=10) for n in range(5, 9)] +
    [N(f"thumb_nailPolice{n}.png", 710, 195 + 1200 - 115 * n - 690, z=22)
     for n in range(1, 5)])

LAYOUTS["kitchen"] = [
    N("Food_VIEW_IPad Size.png", 512, 384, z=0),
    N("Food_VIEW_1-Milk-Box.png", 516, 691, z=10), N("Food_VIEW_1 Floar-Box.png", 409, 686, z=10),
    N("Food_VIEW_Egg on SHelf.png", 338, 655, z=10),
    N("Food_VIEW_Popcorn-Packet.png", 133, 266, z=10),
    N("Food_VIEW_2 MIlk Box Shadow.png", 530, 678, z=9),
    N("Food_VIEW_2 Floar Box Shadow.png", 426, 671, z=9),
    N("Food_VIEW_Egg Shadoe On shelf.png", 338, 655, z=9),
    N("Food_VIEW_Popcorn-Shadow.png", 150, 253, z=9),
    N("Food_VIEW_1-Bowl-Front.png", 728, 496, z=20), N("Food_VIEW_2_Bowl Back.png", 728, 502, z=3),
    N("Food_VIEW_POPCORN_1 Bowl Front.png", 316, 213, z=10),
    N("Food_VIEW_POPCORN_2 Bowl Back.png", 315, 235, z=3),
    N("Food_VIEW_POPCORN_3 Bowl_shadow.png", 322, 224, z=2),
    N("Food_VIEW_1_Grinder.png", 898, 530, z=2),
    N("Food_VIEW_3_Main_Use.png", 18, 33, z=-1, parent=-1),
    N("Food_VIEW_2_Grinder_Shadow.png", 886, 486, z=1),
    N("Food_VIEW_1-Ovan.png", 131, 546, z=1), N("Food_VIEW_2-Ovan-Close-Door.png", 105, 537, z=3),
    N("Food_VIEW_4 Red-Light.png", 196, 499, z=1, sx=1.3, sy=1.3),
    N("Food_VIEW_02_Pancake_Plate.png", 520, 248, z=1),
    N("Food_VIEW_01_Pancake_BIG_.png", 517, 248, z=2),
    N("Food_VIEW_01_Pancake_BIG_.png", 517, 260, z=2),
    N("Food_VIEW_01_fry_pan.png", 542, 490, z=2),
    N("Food_VIEW_SMALL_PAN_ANIM_2.png", 99, 27, z=3, parent=-1),
    N("Food_VIEW_SMALL_PAN_ANIM_3.png", 75, 41, z=3, parent=-2),
    N("Food_VIEW_SMALL_PAN_ANIM_4.png", 36, 33, z=3, parent=-3),
    N("Food_VIEW_SMALL_PAN_ANIM_5.png", 60, 18, z=3, parent=-4),
    N("Food_VIEW_STAVE_01_off_btn.png", 556, 432, z=2),
    N("Food_VIEW_1 Clock.png", 133, 400, z=200),
    N("Food_VIEW_2 Clock hand.png", 44, 57, parent=-1, anchor=(0.5, 0.2), rot=120),
    N("Food_VIEW_Milk 1.png", 700, 485, z=5, anchor=(0.2, 0.3)),
    N("Food_VIEW_Floar In Bowl.png", 730, 515, z=15),
    N("Food_VIEW_egg_in_bowl.png", 727, 525, z=16),
    N("KIDS_EATTING_POPCORN_BOWL_ANIM_4.png", 312, 240, z=4),
]
LAYOUTS["party"] = [
    N("KIDS_EATING_VIEW_I pad Size.png", 512, 384, z=0),
    N("KIDS_EATING_VIEW_1 Table.png", 493, 202, z=1),
    N("KIDS_EATING_VIEW_2 Table Shadow.png", 482, 156, z=0),
    N("KIDS_EATING_VIEW_2 Jug Shadow.png", 311, 341, z=2),
    N("KIDS_EATING_VIEW_Jug-Liquid-1.png", 300, 373, z=2),
    N("KIDS_EATING_VIEW_PanCake Dish.png", 464, 336, z=2)] + [
    N("KIDS_EATING_VIEW_Pan Cake on Dish.png", 461, 336 + 12 * k, z=2) for k in range(4)] + [
    N("KIDS_EATING_VIEW_PANSYRUP_2.png", 60, 47, z=1, parent=-1),
    N("KIDS_EATING_VIEW_Syrup BottleShadow.png", 607, 323, z=2),
    N("KIDS_EATING_VIEW_Syrup Bottle.png", 603, 357, z=2)] + [
    node for (gx, gy), (sx, sy) in (((207, 435), (224, 403)), ((464, 468), (480, 438)),
                                    ((779, 428), (797, 398)))
    for node in (N("KIDS_EATING_VIEW_Use_Glass.png", gx, gy, z=2),
                 N("KIDS_EATING_VIEW_Glass-Juice.png", 38, 25, z=-1, parent=-1),
                 N("KIDS_EATING_VIEW_Use_Glass_Shadow.png", sx, sy, z=1))] + [
    N("KIDS_EATING_VIEW_1 Bowl Front.png", 710, 333, z=5),
    N("KIDS_EATING_VIEW_2 Bowl Back.png", 55, 41, z=-2, parent=-1),
    N("KIDS_EATING_VIEW_3 Bowl Shadow.png", 68, 31, z=-3, parent=-2)] + [
    N("KIDS_EATING_VIEW_popcorn.png", x, y, z=-1, parent=-3 - i) for i, (x, y) in enumerate(
        ((32, 38), (44, 27), (73, 29), (82, 39), (83, 48), (56, 51), (30, 50), (44, 42),
         (80, 45), (73, 51)))] + [
    N("KIDS_EATING_VIEW_Jug-3.png", 560, 600, z=50)]

_MAIN = [N("mainscreen_I Pad Size.png", 512, 384),
         N("mainscreen_title.png", 531, 482, z=1, anchor=(0.5, 0)),
         N("mainscreen_play.png", 529, 390, z=1), N("mainscreen_radio.png", 728, 242),
         N("mainscreen_multi.png", 63, 703)]
LAYOUTS["main"] = _MAIN
_LANG_POS = ((269, 594), (440, 594), (605, 594), (765, 594), (269, 393), (440, 393), (605, 393),
             (765, 393), (269, 201), (440, 201), (605, 201))
LAYOUTS["language"] = _MAIN + [
    N("Popup_Transperent.png", 512, 384, z=500), N("PopUp_Box.png", 512, 384, z=500, rot=90),
    N("PopUp_Close.png", 880, 691, z=500)] + [
    N(f"Language_{n}.png", x, y, z=500, sx=0.6, sy=0.6) for n, (x, y) in enumerate(_LANG_POS)]
LAYOUTS["level"] = [
    N("levelscreen_ipad_bg.png", 512, 384), N("levelscreen_bg1.png", 512, 400, z=1)] + [
    N(f"level_flower{n}.png", x, y, anchor=(0.6, 0.3)) for n, (x, y) in
    enumerate(((93, 126), (100, 332), (963, 48), (977, 281)), 1)] + [
    N(f"levelscreen_level{n}.png", x, y) for n, (x, y) in
    enumerate(((323, 492), (534, 504), (737, 484), (313, 229), (532, 228), (739, 229)), 1)] + [
    N("levelcloud1.png", 102, 684), N("levelcloud2.png", 882, 713),
    N("mainscreen_multi.png", 63, 703, z=1), N("back_btn.png", 160, 703, z=1),
    N("setingBTN_setting.png", 1100, 711)]
