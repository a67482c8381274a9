"""Spine skeletons of the girls: JSON (3.8, or 3.7 for one file), atlas and page image.

One rig for every girl, in base units (a standing girl about 520 units tall, origin between her
feet, y up); the manifest's unit= scales it so the mouth lands where the scenes serve food.
Pieces are drawn by b2_girl_art with the file's own colours and packed by b2_atlas. Animations
are built from small pose helpers; each starts and ends in the pose it shares with its
neighbours, so queued animations join without jumps.
"""

import base64
import hashlib
import json
import math
import os

try:
    from . import b2_atlas as atlas
    from . import b2_girl_art as art
    from .files import write_atomically
except ImportError:
    import b2_atlas as atlas
    import b2_girl_art as art
    from files import write_atomically

# (name, parent, x, y, length) in base units, setup rotation 0 everywhere.
BONES = [
    ("root", None, 0, 0, 0),
    ("hip", "root", 0, 175, 0),
    ("leg_l", "hip", -20, 0, 170), ("leg_r", "hip", 20, 0, 170),
    ("body", "hip", 0, 0, 160),
    ("head", "body", 0, 160, 150),
    ("pupils", "head", 0, 88, 0),
    ("arm_l", "body", -46, 150, 78), ("forearm_l", "arm_l", 0, -78, 72),
    ("arm_r", "body", 46, 150, 78), ("forearm_r", "arm_r", 0, -78, 72),
]
BONE_POS = {}
for _n, _p, _x, _y, _l in BONES:
    _px, _py = BONE_POS.get(_p, (0, 0))
    BONE_POS[_n] = (_px + _x, _py + _y)

ARM_UPPER, ARM_FORE = 78.0, 72.0
HAIR_OFFSET = {"long": 57, "bob": 81, "pigtails": 75, "ponytail": 61}

# Slots in draw order: (slot, bone, setup attachment, setup colour); cheeks start see-through.
SLOTS = [
    ("hair_back", "head", "hair_back", None), ("leg_l", "leg_l", "leg_l", None),
    ("leg_r", "leg_r", "leg_r", None), ("body", "body", "body", None),
    ("head", "head", "head", None), ("eye_whites", "head", "eye_whites", None),
    ("eyes", "pupils", "eyes_open", None), ("brows", "head", "brows", None),
    ("mouth", "head", "mouth_smile", None), ("cheeks", "head", "cheeks", "ffffff00"),
    ("arm_l", "arm_l", "upper_arm_l", None), ("forearm_l", "forearm_l", "forearm_l", None),
    ("arm_r", "arm_r", "upper_arm_r", None), ("forearm_r", "forearm_r", "forearm_r", None),
]


ARM_SLOTS = ("arm_l", "forearm_l", "arm_r", "forearm_r")


def slot_order(arms_behind):
    """SLOTS in setup draw order; shy friends hold their arms behind the dress at rest."""
    if not arms_behind:
        return list(SLOTS)
    arms = [s for s in SLOTS if s[0] in ARM_SLOTS]
    rest = [s for s in SLOTS if s[0] not in ARM_SLOTS]
    at = [s[0] for s in rest].index("body")
    return rest[:at] + arms + rest[at:]


# Behind the party table only the girl's upper half shows: her legs are not drawn and her dress
# ends at the hip (the table hides everything lower, even in the happy jump), so that the table
# scene does not draw what it covers.
SEATED_HIDDEN = ("leg_l", "leg_r")
BODY_CENTRE_ABOVE_HIP = 55


def _above_hip(picture):
    """The dress picture cleared below the hip line (the atlas trims the cleared part)."""
    out = picture.copy()
    w, h = out.size
    hip_row = int(round(h / 2 + BODY_CENTRE_ABOVE_HIP))
    if hip_row < h:
        out.paste((0, 0, 0, 0), (0, hip_row, w, h))
    return out


def attachments(style):
    """slot -> {attachment key: (atlas region, x, y)} in base units, relative to the bone."""
    return {
        "hair_back": {"hair_back": ("hair_back", 0, HAIR_OFFSET.get(style, 57))},
        "leg_l": {"leg_l": ("leg", 0, -88)}, "leg_r": {"leg_r": ("leg", 0, -88)},
        "body": {"body": ("body", 0, 55)}, "head": {"head": ("head", 0, 86)},
        "eye_whites": {"eye_whites": ("eye_whites", 0, 88)},
        "eyes": {"eyes_open": ("eyes_open", 0, 0), "eyes_closed": ("eyes_closed", 0, 0),
                 "eyes_happy": ("eyes_happy", 0, 0)},
        "brows": {"brows": ("brows", 0, 118), "brows_sad": ("brows_sad", 0, 106)},
        "mouth": {"mouth_smile": ("mouth_smile", 0, 52), "mouth_open": ("mouth_open", 0, 50),
                  "mouth_sad": ("mouth_sad", 0, 50), "mouth_o": ("mouth_o", 0, 50)},
        "cheeks": {"cheeks": ("cheeks", 0, 66)},
        "arm_l": {"upper_arm_l": ("upper_arm", 0, -40)},
        "forearm_l": {"forearm_l": ("forearm", 0, -38)},
        "arm_r": {"upper_arm_r": ("upper_arm", 0, -40)},
        "forearm_r": {"forearm_r": ("forearm", 0, -38)},
    }


# ------------------------------------------------------------------------------ animations

EASE = (0.25, 0.0, 0.75, 1.0)
LINEAR = "linear"
STEPPED = "stepped"


class Anim:
    """Timelines of one animation; key values in base units and degrees."""

    def __init__(self):
        self.bones = {}
        self.slots = {}
        self.draw_order = []

    def _put(self, table, owner, kind, keys):
        table.setdefault(owner, {})[kind] = sorted(keys, key=lambda k: k["time"])

    def rotate(self, bone, *keys):
        self._put(self.bones, bone, "rotate",
                  [{"time": k[0], "angle": k[1], "curve": k[2] if len(k) > 2 else EASE}
                   for k in keys])

    def translate(self, bone, *keys):
        self._put(self.bones, bone, "translate",
                  [{"time": k[0], "x": k[1], "y": k[2], "curve": k[3] if len(k) > 3 else EASE}
                   for k in keys])

    def scale(self, bone, *keys):
        self._put(self.bones, bone, "scale",
                  [{"time": k[0], "x": k[1], "y": k[2], "curve": k[3] if len(k) > 3 else EASE}
                   for k in keys])

    def attach(self, slot, *keys):
        self._put(self.slots, slot, "attachment", [{"time": t, "name": n} for t, n in keys])

    def front(self, t_front, t_back, *slots):
        """Draws the slots in front of everything from t_front, in the setup order from t_back."""
        self.draw_order = [(t_front, slots), (t_back, ())]

    def color(self, slot, *keys):
        self._put(self.slots, slot, "color",
                  [{"time": k[0], "color": k[1], "curve": k[2] if len(k) > 2 else LINEAR}
                   for k in keys])


def reach(side, target):
    """Two-bone arm angles (upper, fore), relative to hanging down, putting the hand at target.

    side is -1 for the left arm, +1 for the right one; the elbow is lifted (the higher of
    the two solutions), as when raising a cup or a bite to the mouth.
    """
    sx, sy = BONE_POS["arm_r" if side > 0 else "arm_l"]
    dx, dy = target[0] - sx, target[1] - sy
    d = min(max(math.hypot(dx, dy), abs(ARM_UPPER - ARM_FORE) + 1.0), ARM_UPPER + ARM_FORE - 1.0)
    base = math.atan2(dy, dx)
    bend = math.acos((ARM_UPPER ** 2 + d * d - ARM_FORE ** 2) / (2 * ARM_UPPER * d))
    best = None
    for a in (base + bend, base - bend):
        ex = sx + ARM_UPPER * math.cos(a)
        ey = sy + ARM_UPPER * math.sin(a)
        if best is None or ey > best[2]:
            best = (ex, a, ey)
    ex, a, ey = best
    fore = math.atan2(target[1] - ey, target[0] - ex)

    def wrap(deg):
        return (deg + 180.0) % 360.0 - 180.0
    return wrap(math.degrees(a) + 90.0), wrap(math.degrees(fore - a))


def _idle(a, d=1.0, breath=0.015, sway=1.5):
    a.scale("body", (0, 1, 1), (d / 2, 1, 1 + breath), (d, 1, 1))
    a.rotate("head", (0, 0), (d / 2, sway), (d, 0))
    a.rotate("arm_l", (0, 0), (d / 2, -2), (d, 0))
    a.rotate("arm_r", (0, 0), (d / 2, 2), (d, 0))


def _blink(a, t, back="eyes_open"):
    a.attach("eyes", (0, back), (t, "eyes_closed"), (t + 0.12, back))


def _blush(a, d, on="ffffffff"):
    a.color("cheeks", (0, "ffffff00"), (0.2, on), (d - 0.2, on), (d, "ffffff00"))


def _sad(a, d=1.0):
    a.attach("mouth", (0, "mouth_sad"))
    a.attach("brows", (0, "brows_sad"))
    a.translate("head", (0, 0, -6), (d, 0, -6))
    a.rotate("head", (0, -4), (d / 2, -6), (d, -4))
    a.scale("body", (0, 1, 0.98), (d / 2, 1, 0.97), (d, 1, 0.98))
    a.rotate("arm_l", (0, 4), (d, 4))
    a.rotate("arm_r", (0, -4), (d, -4))
    a.translate("pupils", (0, 0, -3), (d, 0, -3))


def _look(a, side, sad=False, d=1.0):
    """side -1 looks to the screen's left, +1 to its right."""
    dy, hy, base = (-3, -6, -4) if sad else (0, 0, 0)
    dx = 6 * side
    a.translate("pupils", (0, 0, dy), (0.2, dx, dy), (0.8, dx, dy), (d, 0, dy))
    a.rotate("head", (0, base), (0.25, base - 5 * side), (0.8, base - 5 * side), (d, base))
    a.translate("head", (0, 0, hy), (0.25, 3 * side, hy), (0.8, 3 * side, hy), (d, 0, hy))


def anim_idle_stand():
    a = Anim()
    _idle(a)
    return a


def anim_idle_stand_iblink():
    a = anim_idle_stand()
    _blink(a, 0.45)
    return a


def anim_idle_stand_happy():
    a = Anim()
    a.attach("eyes", (0, "eyes_happy"))
    a.attach("mouth", (0, "mouth_open"))
    _blush(a, 1.0)
    a.translate("hip", (0, 0, 0), (0.25, 0, 10), (0.5, 0, 0), (0.75, 0, 10), (1.0, 0, 0))
    a.rotate("arm_l", (0, 0), (0.25, -15), (0.5, -5), (0.75, -15), (1.0, 0))
    a.rotate("arm_r", (0, 0), (0.25, 15), (0.5, 5), (0.75, 15), (1.0, 0))
    a.rotate("head", (0, 0), (0.5, 3), (1.0, 0))
    return a


def anim_idle_stand_happy_iblink():
    a = Anim()
    a.attach("mouth", (0, "mouth_open"))
    _blink(a, 0.5)
    _blush(a, 1.0)
    a.rotate("head", (0, 0), (0.25, 6), (0.75, -6), (1.0, 0))
    a.scale("body", (0, 1, 1), (0.5, 1.02, 1.02), (1.0, 1, 1))
    return a


def anim_looking(side, sad=False):
    def make():
        a = Anim()
        if sad:
            _sad(a)
        _look(a, side, sad)
        return a
    return make


def anim_hit_on_face():
    a = Anim()
    a.rotate("head", (0, 0, LINEAR), (0.08, 14), (0.3, 10), (1.0, 0))
    a.translate("head", (0, 0, 0, LINEAR), (0.08, -8, 0), (0.6, 0, 0))
    a.rotate("body", (0, 0, LINEAR), (0.1, 4), (0.3, -2), (0.6, 0))
    a.attach("eyes", (0, "eyes_open"), (0.05, "eyes_closed"), (0.7, "eyes_open"))
    a.attach("mouth", (0, "mouth_smile"), (0.05, "mouth_o"), (0.8, "mouth_smile"))
    a.attach("brows", (0, "brows"), (0.05, "brows_sad"), (0.8, "brows"))
    a.color("cheeks", (0, "ffffff00"), (0.08, "ff7070ff"), (0.9, "ffffff00"))
    a.translate("hip", (0, 0, 0), (0.1, -5, 0), (0.2, 4, 0), (0.3, -2, 0), (0.4, 0, 0))
    return a


def anim_happy_jump():
    a = Anim()
    a.translate("hip", (0, 0, 0), (0.15, 0, -12), (0.4, 0, 60), (0.65, 0, 0), (0.75, 0, -8),
                (0.9, 0, 0), (1.0, 0, 0))
    a.scale("body", (0, 1, 1), (0.15, 1.05, 0.95), (0.4, 0.97, 1.04), (0.65, 1.04, 0.96),
            (0.9, 1, 1))
    a.rotate("arm_l", (0, 0), (0.4, -150), (0.9, 0))
    a.rotate("arm_r", (0, 0), (0.4, 150), (0.9, 0))
    a.rotate("forearm_l", (0, 0), (0.4, -20), (0.9, 0))
    a.rotate("forearm_r", (0, 0), (0.4, 20), (0.9, 0))
    a.attach("eyes", (0, "eyes_happy"), (0.95, "eyes_open"))
    a.attach("mouth", (0, "mouth_open"), (0.95, "mouth_smile"))
    _blush(a, 1.0)
    a.front(0.1, 0.85, *ARM_SLOTS)
    return a


def anim_drink():
    up, fore = reach(1, (26, 372))
    a = Anim()
    a.rotate("arm_r", (0, 0), (0.25, up), (0.75, up), (1.0, 0))
    a.rotate("forearm_r", (0, 0), (0.25, fore), (0.75, fore), (1.0, 0))
    a.rotate("head", (0, 0), (0.25, -3), (0.75, -3), (1.0, 0))
    a.attach("mouth", (0, "mouth_smile"), (0.25, "mouth_o"), (0.8, "mouth_smile"))
    a.attach("eyes", (0, "eyes_open"), (0.35, "eyes_closed"), (0.7, "eyes_open"))
    _blush(a, 1.0, "ffffff90")
    a.front(0.1, 0.95, "arm_r", "forearm_r")
    return a


def anim_eating():
    up, fore = reach(1, (22, 380))
    low_up, low_fore = up - 25, fore - 30
    a = Anim()
    a.rotate("arm_r", (0, 0), (0.2, up), (0.45, low_up), (0.65, up), (1.0, 0))
    a.rotate("forearm_r", (0, 0), (0.2, fore), (0.45, low_fore), (0.65, fore), (1.0, 0))
    a.attach("mouth", (0, "mouth_smile"), (0.2, "mouth_open"), (0.35, "mouth_smile"),
             (0.5, "mouth_open"), (0.65, "mouth_smile"), (0.8, "mouth_open"),
             (0.95, "mouth_smile"))
    a.rotate("head", (0, 0), (0.3, 3), (0.55, -3), (0.8, 3), (1.0, 0))
    a.translate("head", (0, 0, 0, STEPPED), (0.35, 0, -3, STEPPED), (0.5, 0, 0, STEPPED),
                (0.65, 0, -3, STEPPED), (0.8, 0, 0))
    a.front(0.1, 0.95, "arm_r", "forearm_r")
    return a


def anim_sad():
    a = Anim()
    _sad(a)
    return a


def anim_sad_iblink():
    a = anim_sad()
    _blink(a, 0.5)
    return a


def anim_ideal3():
    # Title screen, left girl: breathes, tilts her head, glances, blinks. Loops every 2 s.
    a = Anim()
    _idle(a, 2.0, 0.02, 0)
    a.rotate("head", (0, 0), (0.7, 4), (1.5, -2), (2.0, 0))
    a.translate("pupils", (0, 0, 0), (0.3, 4, 1), (0.9, 4, 1), (1.1, 0, 0), (2.0, 0, 0))
    a.rotate("arm_l", (0, 0), (1.0, -6), (2.0, 0))
    a.rotate("arm_r", (0, 0), (1.0, 6), (2.0, 0))
    _blink(a, 1.3)
    a.color("cheeks", (0, "ffffff70"), (1.0, "ffffffb0"), (2.0, "ffffff70"))
    return a


def anim_ideal_():
    # Title screen, right girl: sways and waves her right hand. Loops every 2 s.
    a = Anim()
    a.translate("hip", (0, 0, 0), (0.5, 6, 0), (1.0, 0, 0), (1.5, -6, 0), (2.0, 0, 0))
    a.rotate("head", (0, 0), (0.5, -3), (1.0, 0), (1.5, 3), (2.0, 0))
    a.rotate("arm_r", (0, 0), (0.4, 160), (1.6, 160), (2.0, 0))
    a.rotate("forearm_r", (0, 0), (0.4, 20), (0.7, -25), (1.0, 20), (1.3, -25), (1.6, 20),
             (2.0, 0))
    a.attach("mouth", (0, "mouth_smile"), (0.4, "mouth_open"), (1.6, "mouth_smile"))
    _blink(a, 0.9)
    _blush(a, 2.0, "ffffffa0")
    return a


ANIMATIONS = {
    "ideal3": anim_ideal3, "ideal_": anim_ideal_,
    "idle_stand": anim_idle_stand, "idle_stand_iblink": anim_idle_stand_iblink,
    "idle_stand_Happy": anim_idle_stand_happy,
    "idle_stand_Happy_Iblink": anim_idle_stand_happy_iblink,
    "idle_stand_looking_left_side": anim_looking(-1),
    "idle_stand_looking_right_side": anim_looking(1),
    "idle_stand_user_hit_on_face": anim_hit_on_face,
    "happy_animation_for_anywhere": anim_happy_jump,
    "Drink": anim_drink, "eating": anim_eating,
    "idle_stand_Sad": anim_sad, "idle_stand_Sad_Iblink": anim_sad_iblink,
    "idle_stand_looking_left_side_Sad": anim_looking(-1, True),
    "idle_stand_looking_right_side_Sad": anim_looking(1, True),
}


# ------------------------------------------------------------------------------ JSON writing

def _num(v):
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def _curve_fields(curve, old):
    if curve is None or curve == LINEAR:
        return {}
    if curve == STEPPED:
        return {"curve": "stepped"}
    if old:
        return {"curve": [_num(c) for c in curve]}
    # 3.8 writes the Bezier as four sibling numbers; all four always, no defaults relied on.
    return {"curve": _num(curve[0]), "c2": _num(curve[1]), "c3": _num(curve[2]),
            "c4": _num(curve[3])}


def _key(k, fields, old, unit, last):
    out = {}
    if old or k["time"] != 0:
        out["time"] = _num(k["time"])
    for name, default, scaled in fields:
        v = k[name]
        if isinstance(v, str):
            out[name] = v
            continue
        v = v * unit if scaled else v
        if old or _num(v) != default:
            out[name] = _num(v)
    if not last:
        out.update(_curve_fields(k.get("curve"), old))
    return out


_BONE_FIELDS = {"rotate": [("angle", 0, False)],
                "translate": [("x", 0, True), ("y", 0, True)],
                "scale": [("x", 1, False), ("y", 1, False)]}


def _check_wrap(bone, keys):
    for a, b in zip(keys, keys[1:]):
        if abs(b["angle"] - a["angle"]) >= 180:
            raise ValueError(f"rotation of {bone} jumps {a['angle']} -> {b['angle']}: "
                             "the shortest-arc rule would turn it the other way")


def _attachment_key(k, old):
    out = {"time": _num(k["time"])} if old or k["time"] else {}
    out["name"] = k["name"]
    return out


def draw_order_json(a, order, old):
    """Offsets that move the named slots, in their setup order, to the front."""
    names = [s[0] for s in order]
    keys = []
    for t, slots in a.draw_order:
        key = {"time": _num(t)} if old or t else {}
        moved = sorted(names.index(n) for n in slots)
        front = len(names) - len(moved)
        offsets = [{"slot": names[i], "offset": front + k - i} for k, i in enumerate(moved)]
        offsets = [o for o in offsets if o["offset"]]
        if offsets:
            key["offsets"] = offsets
        keys.append(key)
    return keys


def anim_json(a, unit, old, order=SLOTS):
    out = {}
    if a.draw_order:
        out["drawOrder"] = draw_order_json(a, order, old)
    if a.slots:
        out["slots"] = {}
        for slot, tl in sorted(a.slots.items()):
            out["slots"][slot] = {}
            for kind, keys in tl.items():
                if kind == "attachment":
                    out["slots"][slot][kind] = [_attachment_key(k, old) for k in keys]
                else:
                    out["slots"][slot][kind] = [
                        _key(k, [("color", None, False)], old, unit, i == len(keys) - 1)
                        for i, k in enumerate(keys)]
    if a.bones:
        out["bones"] = {}
        for bone, tl in sorted(a.bones.items()):
            out["bones"][bone] = {}
            for kind, keys in tl.items():
                if kind == "rotate":
                    _check_wrap(bone, keys)
                out["bones"][bone][kind] = [
                    _key(k, _BONE_FIELDS[kind], old, unit, i == len(keys) - 1)
                    for i, k in enumerate(keys)]
    return out


def skeleton_json(names, regions, unit, style, old, lift=0.0, arms_behind=False, seated=False):
    """lift moves the whole girl up (down when negative) from the origin, in base units."""
    sizes = {r.name: r.orig for r in regions}
    atts = attachments(style)
    bones = []
    for n, parent, x, y, length in BONES:
        if n == "root":
            y += lift
        b = {"name": n}
        if parent:
            b["parent"] = parent
        if length:
            b["length"] = _num(length * unit)
        if x:
            b["x"] = _num(x * unit)
        if y:
            b["y"] = _num(y * unit)
        bones.append(b)
    bone_of = {s[0]: s[1] for s in SLOTS}
    order = slot_order(arms_behind)
    slots = []
    for name, bone, setup, color in order:
        s = {"name": name, "bone": bone}
        if not (seated and name in SEATED_HIDDEN):
            s["attachment"] = setup
        if color:
            s["color"] = color
        slots.append(s)
    skin = {}
    lo = [1e9, 1e9]
    hi = [-1e9, -1e9]
    for slot, entries in atts.items():
        skin[slot] = {}
        for key, (region, x, y) in entries.items():
            w, h = sizes[region]
            att = {}
            if region != key:
                att["path"] = region
            att.update({"x": _num(x * unit), "y": _num(y * unit),
                        "width": _num(w * unit), "height": _num(h * unit)})
            skin[slot][key] = att
            bx, by = BONE_POS[bone_of[slot]]
            by += lift
            lo = [min(lo[0], bx + x - w / 2), min(lo[1], by + y - h / 2)]
            hi = [max(hi[0], bx + x + w / 2), max(hi[1], by + y + h / 2)]
    skins = {"default": skin} if old else [{"name": "default", "attachments": skin}]
    anims = {n: anim_json(ANIMATIONS[n](), unit, old, order) for n in names}
    doc = {"skeleton": {"hash": "", "spine": "3.7.94" if old else "3.8.99",
                        "x": _num(lo[0] * unit), "y": _num(lo[1] * unit),
                        "width": _num((hi[0] - lo[0]) * unit),
                        "height": _num((hi[1] - lo[1]) * unit), "images": "./images/"},
           "bones": bones, "slots": slots, "skins": skins, "animations": anims}
    digest = hashlib.sha1(json.dumps(doc, sort_keys=True).encode("utf-8")).digest()
    doc["skeleton"]["hash"] = base64.b64encode(digest).decode("ascii")[:27]
    return json.dumps(doc, indent=1) + "\n"


# ------------------------------------------------------------------------------ files

def stem_of(entry):
    name = entry.name
    return name[:-5] if name.endswith(".json") else name


def outputs(entry):
    """Files one entry writes, relative to the assets folder."""
    s = stem_of(entry)
    return [s + ".json", s + ".atlas", s + ".png"]


def _palette(attrs):
    return {"hair": art.rgb(attrs.get("hair", "6b4226")),
            "dress": art.rgb(attrs.get("dress", "f27fb2")),
            "skin": art.rgb(attrs.get("skin", "ffdcc0")),
            "eyes": art.rgb(attrs.get("eyes", "4a7fc0")),
            "shoes": art.rgb(attrs.get("shoes", "c0305a")),
            "accent": art.rgb(attrs.get("accent", "ffd040"))}


def generate(entry, out_dir):
    attrs = entry.attrs
    stem = stem_of(entry)
    names = [n.strip() for n in attrs.get("anims", "").split(",") if n.strip()]
    unknown = [n for n in names if n not in ANIMATIONS]
    if not names or unknown:
        raise ValueError(f"{entry.name}: animations missing or unknown: {unknown or 'none'}")
    unit = float(attrs.get("unit", "1"))
    style = attrs.get("style", "long")
    old = attrs.get("json", "3.8") == "3.7"
    pieces = art.draw_all(_palette(attrs), style, soft_arms=attrs.get("arms") == "soft")
    seated = attrs.get("seated") == "1"
    if seated:
        pieces["body"] = _above_hip(pieces["body"])
    regions, size = atlas.pack(pieces, rotate_tall=attrs.get("rotate", "0") == "1")
    page = stem + ".png"
    write_atomically(os.path.join(out_dir, page), atlas.page_png(regions, size))
    text = atlas.atlas_text(page, regions, size, form=attrs.get("atlas", "3"),
                            lead_blank=attrs.get("lead_blank", "0") == "1")
    write_atomically(os.path.join(out_dir, stem + ".atlas"), text.encode("utf-8"))
    doc = skeleton_json(names, regions, unit, style, old, float(attrs.get("lift", "0")),
                        attrs.get("arms") == "behind", seated)
    write_atomically(os.path.join(out_dir, stem + ".json"), doc.encode("utf-8"))
