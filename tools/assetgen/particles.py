"""Particle definition files (.plist, the designer-tool XML property list) with their textures.

The manifest names each file with look= (an emitter preset below) and tex=file|embed: "file"
writes the texture as a PNG beside the plist and names it in textureFileName; "embed" stores it
in textureImageData (base64 of the gzip-compressed PNG) and names a file that does not exist,
as designer exports commonly do. Every key of the format is written, in alphabetical order.
"""

import base64
import gzip
import os
from xml.sax.saxutils import escape

try:
    from . import b2_particle_tex as tex
    from .files import write_atomically
except ImportError:
    import b2_particle_tex as tex
    from files import write_atomically

_INT_KEYS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"}
NORMAL = (770, 771)     # source alpha, one minus source alpha
ADDITIVE = (770, 1)     # glow

_BASE = {
    "maxParticles": 50, "duration": -1.0, "emitterType": 0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "angle": 90.0, "angleVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "rotationIsDir": False,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
}


# Emitter keys a look sets together, as a tuple in this order: life=(2.0, 0.6) is a lifespan of
# 2 s, give or take 0.6 s.
_GROUPS = {
    "life": ("particleLifespan", "particleLifespanVariance"),
    "angle": ("angle", "angleVariance"),
    "speed": ("speed", "speedVariance"),
    "gravity": ("gravityx", "gravityy"),
    "spread": ("sourcePositionVariancex", "sourcePositionVariancey"),
    "radial": ("radialAcceleration", "radialAccelVariance"),
    "tangential": ("tangentialAcceleration", "tangentialAccelVariance"),
    "radius": ("maxRadius", "maxRadiusVariance", "minRadius", "minRadiusVariance"),
    "turn": ("rotatePerSecond", "rotatePerSecondVariance"),
    "size": ("startParticleSize", "startParticleSizeVariance",
             "finishParticleSize", "finishParticleSizeVariance"),
    "spin": ("rotationStart", "rotationStartVariance", "rotationEnd", "rotationEndVariance"),
}


def _rgba(prefix, rgba):
    r, g, b, a = rgba
    return {f"{prefix}Red": r, f"{prefix}Green": g, f"{prefix}Blue": b, f"{prefix}Alpha": a}


def _look(shape, texture_px, blend, start, start_var, finish, finish_var, **emitter):
    keys = dict(_BASE)
    keys.update(_rgba("startColor", start))
    keys.update(_rgba("startColorVariance", start_var))
    keys.update(_rgba("finishColor", finish))
    keys.update(_rgba("finishColorVariance", finish_var))
    keys["blendFuncSource"], keys["blendFuncDestination"] = blend
    for k, v in emitter.items():
        names, values = (_GROUPS[k], v) if k in _GROUPS else ((k,), (v,))
        if not isinstance(values, tuple) or len(values) != len(names):
            raise ValueError(f"{k} takes {len(names)} values: {', '.join(names)}")
        for name, value in zip(names, values):
            if name not in keys:
                raise KeyError(f"unknown emitter key {name}")
            keys[name] = value
    for k, v in keys.items():
        if k not in _INT_KEYS and not isinstance(v, bool):
            keys[k] = float(v)
    return {"shape": shape, "size": texture_px, "keys": keys}


# look name -> texture shape, texture size in px, emitter settings (units: px, s, degrees, y up).
LOOKS = {
    # Full-screen celebration when a whole activity is done: a finite burst of tumbling paper.
    "confetti": _look("confetti", 32, NORMAL, (0.6, 0.6, 0.6, 1), (0.4, 0.4, 0.4, 0),
                      (0.6, 0.6, 0.6, 0.9), (0.4, 0.4, 0.4, 0.1),
                      maxParticles=360, duration=1.0, life=(2.0, 0.6), angle=(90.0, 180.0),
                      speed=(520.0, 260.0), gravity=(0.0, -420.0), spread=(60.0, 30.0),
                      tangential=(0.0, 60.0), size=(22.0, 8.0, 18.0, 6.0),
                      spin=(0.0, 180.0, 540.0, 360.0)),
    # A tool or item is done: a small golden swirl that widens (radius mode).
    "swirl": _look("sparkle", 32, ADDITIVE, (1, 0.88, 0.4, 1), (0, 0.1, 0.2, 0), (1, 1, 1, 0),
                   (0, 0, 0, 0),
                   maxParticles=48, duration=0.35, emitterType=1, life=(0.9, 0.25),
                   angle=(0.0, 180.0), radius=(8.0, 6.0, 130.0, 40.0), turn=(120.0, 60.0),
                   size=(26.0, 8.0, 6.0, 4.0), spin=(0.0, 180.0, 180.0, 180.0)),
    # A step is done (hit, pick, place): a small burst of colourful stars.
    "burst": _look("star", 32, NORMAL, (0.85, 0.6, 0.8, 1), (0.15, 0.4, 0.2, 0), (1, 0.9, 0.5, 0),
                   (0, 0.1, 0.5, 0),
                   maxParticles=40, duration=0.3, life=(0.8, 0.25), angle=(90.0, 180.0),
                   speed=(140.0, 50.0), gravity=(0.0, -150.0), size=(22.0, 8.0, 6.0, 3.0),
                   spin=(0.0, 90.0, 180.0, 90.0)),
    # Silver stars when the play button or an activity is tapped.
    "stars": _look("star", 48, ADDITIVE, (0.9, 0.92, 1, 1), (0.1, 0.08, 0, 0), (0.8, 0.85, 1, 0),
                   (0, 0, 0, 0),
                   maxParticles=40, duration=0.25, life=(0.9, 0.3), angle=(90.0, 180.0),
                   speed=(160.0, 60.0), gravity=(0.0, -120.0), size=(30.0, 10.0, 8.0, 4.0),
                   spin=(0.0, 90.0, 180.0, 90.0)),
    # Hearts rising beside the girl on the title screen; restarted every few seconds.
    "hearts": _look("heart", 48, NORMAL, (1, 0.35, 0.55, 1), (0, 0.15, 0.15, 0), (1, 0.6, 0.75, 0),
                    (0, 0.1, 0.1, 0),
                    maxParticles=16, duration=1.2, life=(2.2, 0.5), angle=(90.0, 35.0),
                    speed=(70.0, 25.0), gravity=(0.0, 25.0), spread=(25.0, 10.0),
                    tangential=(0.0, 20.0), size=(34.0, 10.0, 22.0, 6.0),
                    spin=(-15.0, 15.0, 15.0, 15.0)),
    # Music notes floating out of the radio while the music is on.
    "notes": _look("note", 48, NORMAL, (0.6, 0.5, 0.9, 1), (0.4, 0.4, 0.1, 0), (0.6, 0.5, 0.9, 0),
                   (0.4, 0.4, 0.1, 0),
                   maxParticles=10, life=(2.6, 0.6), angle=(75.0, 25.0), speed=(55.0, 15.0),
                   gravity=(15.0, 12.0), spread=(10.0, 10.0), tangential=(0.0, 25.0),
                   size=(30.0, 6.0, 26.0, 6.0), spin=(-20.0, 15.0, 20.0, 20.0)),
    # Shower head spray, falling drops aimed along their motion.
    "spray": _look("droplet", 24, NORMAL, (0.75, 0.9, 1, 0.85), (0.05, 0.05, 0, 0.1),
                   (0.8, 0.95, 1, 0.2), (0, 0, 0, 0.1),
                   maxParticles=140, life=(0.55, 0.15), angle=(270.0, 10.0), speed=(360.0, 60.0),
                   gravity=(0.0, -350.0), spread=(18.0, 4.0), size=(12.0, 4.0, 7.0, 2.0),
                   rotationIsDir=True),
    # Steam rising from the steamer: big soft puffs that grow and fade.
    "smoke": _look("puff", 64, NORMAL, (1, 1, 1, 0.55), (0, 0, 0, 0.1), (1, 1, 1, 0),
                   (0, 0, 0, 0),
                   maxParticles=36, life=(2.2, 0.6), angle=(90.0, 20.0), speed=(45.0, 15.0),
                   gravity=(0.0, 12.0), spread=(22.0, 6.0), tangential=(0.0, 10.0),
                   size=(36.0, 10.0, 90.0, 20.0), spin=(0.0, 180.0, 0.0, 180.0)),
    # Oil bubbles in the frying pan while the stove is on.
    "frying": _look("bubble", 32, NORMAL, (1, 0.97, 0.8, 0.9), (0, 0.03, 0.1, 0.1), (1, 1, 0.9, 0),
                    (0, 0, 0, 0),
                    maxParticles=28, life=(0.7, 0.3), angle=(90.0, 50.0), speed=(22.0, 12.0),
                    spread=(28.0, 10.0), size=(8.0, 4.0, 16.0, 4.0)),
    # Popcorn crumbs flying from a friend's mouth.
    "crumbs": _look("crumb", 24, NORMAL, (1, 0.95, 0.75, 1), (0, 0.05, 0.1, 0),
                    (0.95, 0.85, 0.6, 0.2), (0, 0, 0, 0),
                    maxParticles=30, duration=0.25, life=(0.8, 0.2), angle=(90.0, 70.0),
                    speed=(130.0, 40.0), gravity=(0.0, -420.0), spread=(8.0, 4.0),
                    size=(11.0, 4.0, 9.0, 3.0), spin=(0.0, 180.0, 360.0, 180.0)),
    # Pancake crumbs: bigger and golden brown.
    "cake_crumbs": _look("crumb", 24, NORMAL, (0.85, 0.6, 0.3, 1), (0.05, 0.05, 0.05, 0),
                         (0.7, 0.45, 0.2, 0.2), (0, 0, 0, 0),
                         maxParticles=26, duration=0.25, life=(0.8, 0.2), angle=(90.0, 70.0),
                         speed=(120.0, 40.0), gravity=(0.0, -420.0), spread=(10.0, 4.0),
                         size=(13.0, 5.0, 10.0, 3.0), spin=(0.0, 180.0, -360.0, 180.0)),
    # A pimple popped off: a tiny puff of pale dots.
    "pop_dots": _look("crumb", 16, NORMAL, (1, 0.9, 0.85, 1), (0, 0.05, 0.05, 0),
                      (1, 0.75, 0.75, 0), (0, 0, 0, 0),
                      maxParticles=24, duration=0.2, life=(0.5, 0.15), angle=(90.0, 180.0),
                      speed=(90.0, 30.0), gravity=(0.0, -200.0), size=(9.0, 4.0, 3.0, 2.0)),
}


def texture_name(entry):
    return os.path.splitext(entry.name)[0] + "_tex.png"


def _mode(entry):
    mode = entry.attrs.get("tex", "file")
    if mode not in ("file", "embed"):
        raise ValueError(f"{entry.name}: tex must be file or embed, not {mode!r}")
    return mode


def outputs(entry):
    """Files one entry writes, relative to the assets folder."""
    return [entry.name] + ([texture_name(entry)] if _mode(entry) == "file" else [])


def _value(v):
    if isinstance(v, bool):
        return "<true/>" if v else "<false/>"
    if isinstance(v, int):
        return f"<integer>{v}</integer>"
    if isinstance(v, float):
        text = f"{v:.4f}".rstrip("0").rstrip(".")
        return f"<real>{'0' if text in ('', '-0') else text}</real>"
    return f"<string>{escape(str(v))}</string>"


def plist_text(keys):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for k in sorted(keys):
        lines.append(f"    <key>{escape(k)}</key>")
        lines.append(f"    {_value(keys[k])}")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def generate(entry, out_path):
    look_name = entry.attrs.get("look", "")
    if look_name not in LOOKS:
        raise ValueError(f"{entry.name}: unknown look {look_name!r}")
    look = LOOKS[look_name]
    png = tex.png_bytes(tex.SHAPES[look["shape"]](look["size"]))
    keys = dict(look["keys"])
    keys["configName"] = os.path.splitext(entry.name)[0]
    keys["textureFileName"] = texture_name(entry)
    if _mode(entry) == "file":
        keys["textureImageData"] = ""
        write_atomically(os.path.join(os.path.dirname(out_path), texture_name(entry)), png)
    else:
        packed = gzip.compress(png, compresslevel=9, mtime=0)
        keys["textureImageData"] = base64.b64encode(packed).decode("ascii")
    write_atomically(out_path, plist_text(keys).encode("utf-8"))
