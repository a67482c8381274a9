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
except ImportError:
    import b2_particle_tex as tex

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


def _rgba(prefix, rgba):
    r, g, b, a = rgba
    return {f"{prefix}Red": r, f"{prefix}Green": g, f"{prefix}Blue": b, f"{prefix}Alpha": a}


def _look(shape, size, blend, start, start_var, finish, finish_var, **emitter):
    keys = dict(_BASE)
    keys.update(_rgba("startColor", start))
    keys.update(_rgba("startColorVariance", start_var))
    keys.update(_rgba("finishColor", finish))
    keys.update(_rgba("finishColorVariance", finish_var))
    keys["blendFuncSource"], keys["blendFuncDestination"] = blend
    for k, v in emitter.items():
        if k not in keys:
            raise KeyError(f"unknown emitter key {k}")
        keys[k] = v
    for k, v in keys.items():
        if k not in _INT_KEYS and not isinstance(v, bool):
            keys[k] = float(v)
    return {"shape": shape, "size": size, "keys": keys}


# look name -> texture shape, texture size in px, emitter settings (units: px, s, degrees, y up).
LOOKS = {
    # Full-screen celebration when a whole activity is done: a finite burst of tumbling paper.
    "confetti": _look("confetti", 32, NORMAL, (0.6, 0.6, 0.6, 1), (0.4, 0.4, 0.4, 0),
                      (0.6, 0.6, 0.6, 0.9), (0.4, 0.4, 0.4, 0.1),
                      maxParticles=360, duration=1.0, particleLifespan=2.0,
                      particleLifespanVariance=0.6, angleVariance=180.0,
                      sourcePositionVariancex=60.0, sourcePositionVariancey=30.0,
                      speed=520.0, speedVariance=260.0, gravityy=-420.0,
                      tangentialAccelVariance=60.0, startParticleSize=22.0,
                      startParticleSizeVariance=8.0, finishParticleSize=18.0,
                      finishParticleSizeVariance=6.0, rotationStartVariance=180.0,
                      rotationEnd=540.0, rotationEndVariance=360.0),
    # A tool or item is done: a small golden swirl that widens (radius mode).
    "swirl": _look("sparkle", 32, ADDITIVE, (1, 0.88, 0.4, 1), (0, 0.1, 0.2, 0),
                   (1, 1, 1, 0), (0, 0, 0, 0),
                   maxParticles=48, duration=0.35, emitterType=1, particleLifespan=0.9,
                   particleLifespanVariance=0.25, angle=0.0, angleVariance=180.0,
                   maxRadius=8.0, maxRadiusVariance=6.0, minRadius=130.0,
                   minRadiusVariance=40.0, rotatePerSecond=120.0, rotatePerSecondVariance=60.0,
                   startParticleSize=26.0, startParticleSizeVariance=8.0,
                   finishParticleSize=6.0, finishParticleSizeVariance=4.0,
                   rotationStartVariance=180.0, rotationEnd=180.0, rotationEndVariance=180.0),
    # A step is done (hit, pick, place): a small burst of colourful stars.
    "burst": _look("star", 32, NORMAL, (0.85, 0.6, 0.8, 1), (0.15, 0.4, 0.2, 0),
                   (1, 0.9, 0.5, 0), (0, 0.1, 0.5, 0),
                   maxParticles=40, duration=0.3, particleLifespan=0.8,
                   particleLifespanVariance=0.25, angleVariance=180.0, speed=140.0,
                   speedVariance=50.0, gravityy=-150.0, startParticleSize=22.0,
                   startParticleSizeVariance=8.0, finishParticleSize=6.0,
                   finishParticleSizeVariance=3.0, rotationStartVariance=90.0,
                   rotationEnd=180.0, rotationEndVariance=90.0),
    # Silver stars when the play button or an activity is tapped.
    "stars": _look("star", 48, ADDITIVE, (0.9, 0.92, 1, 1), (0.1, 0.08, 0, 0),
                   (0.8, 0.85, 1, 0), (0, 0, 0, 0),
                   maxParticles=40, duration=0.25, particleLifespan=0.9,
                   particleLifespanVariance=0.3, angleVariance=180.0, speed=160.0,
                   speedVariance=60.0, gravityy=-120.0, startParticleSize=30.0,
                   startParticleSizeVariance=10.0, finishParticleSize=8.0,
                   finishParticleSizeVariance=4.0, rotationStartVariance=90.0,
                   rotationEnd=180.0, rotationEndVariance=90.0),
    # Hearts rising beside the girl on the title screen; restarted every few seconds.
    "hearts": _look("heart", 48, NORMAL, (1, 0.35, 0.55, 1), (0, 0.15, 0.15, 0),
                    (1, 0.6, 0.75, 0), (0, 0.1, 0.1, 0),
                    maxParticles=16, duration=1.2, particleLifespan=2.2,
                    particleLifespanVariance=0.5, angleVariance=35.0, speed=70.0,
                    speedVariance=25.0, gravityy=25.0, tangentialAccelVariance=20.0,
                    sourcePositionVariancex=25.0, sourcePositionVariancey=10.0,
                    startParticleSize=34.0, startParticleSizeVariance=10.0,
                    finishParticleSize=22.0, finishParticleSizeVariance=6.0,
                    rotationStart=-15.0, rotationStartVariance=15.0, rotationEnd=15.0,
                    rotationEndVariance=15.0),
    # Music notes floating out of the radio while the music is on.
    "notes": _look("note", 48, NORMAL, (0.6, 0.5, 0.9, 1), (0.4, 0.4, 0.1, 0),
                   (0.6, 0.5, 0.9, 0), (0.4, 0.4, 0.1, 0),
                   maxParticles=10, particleLifespan=2.6, particleLifespanVariance=0.6,
                   angle=75.0, angleVariance=25.0, speed=55.0, speedVariance=15.0,
                   gravityx=15.0, gravityy=12.0, tangentialAccelVariance=25.0,
                   sourcePositionVariancex=10.0, sourcePositionVariancey=10.0,
                   startParticleSize=30.0, startParticleSizeVariance=6.0,
                   finishParticleSize=26.0, finishParticleSizeVariance=6.0,
                   rotationStart=-20.0, rotationStartVariance=15.0, rotationEnd=20.0,
                   rotationEndVariance=20.0),
    # Shower head spray, falling drops aimed along their motion.
    "spray": _look("droplet", 24, NORMAL, (0.75, 0.9, 1, 0.85), (0.05, 0.05, 0, 0.1),
                   (0.8, 0.95, 1, 0.2), (0, 0, 0, 0.1),
                   maxParticles=140, particleLifespan=0.55, particleLifespanVariance=0.15,
                   angle=270.0, angleVariance=10.0, speed=360.0, speedVariance=60.0,
                   gravityy=-350.0, sourcePositionVariancex=18.0, sourcePositionVariancey=4.0,
                   startParticleSize=12.0, startParticleSizeVariance=4.0,
                   finishParticleSize=7.0, finishParticleSizeVariance=2.0, rotationIsDir=True),
    # Steam rising from the steamer: big soft puffs that grow and fade.
    "smoke": _look("puff", 64, NORMAL, (1, 1, 1, 0.55), (0, 0, 0, 0.1), (1, 1, 1, 0),
                   (0, 0, 0, 0),
                   maxParticles=36, particleLifespan=2.2, particleLifespanVariance=0.6,
                   angleVariance=20.0, speed=45.0, speedVariance=15.0, gravityy=12.0,
                   tangentialAccelVariance=10.0, sourcePositionVariancex=22.0,
                   sourcePositionVariancey=6.0, startParticleSize=36.0,
                   startParticleSizeVariance=10.0, finishParticleSize=90.0,
                   finishParticleSizeVariance=20.0, rotationStartVariance=180.0,
                   rotationEndVariance=180.0),
    # Oil bubbles in the frying pan while the stove is on.
    "frying": _look("bubble", 32, NORMAL, (1, 0.97, 0.8, 0.9), (0, 0.03, 0.1, 0.1),
                    (1, 1, 0.9, 0), (0, 0, 0, 0),
                    maxParticles=28, particleLifespan=0.7, particleLifespanVariance=0.3,
                    angleVariance=50.0, speed=22.0, speedVariance=12.0,
                    sourcePositionVariancex=28.0, sourcePositionVariancey=10.0,
                    startParticleSize=8.0, startParticleSizeVariance=4.0,
                    finishParticleSize=16.0, finishParticleSizeVariance=4.0),
    # Popcorn crumbs flying from a friend's mouth.
    "crumbs": _look("crumb", 24, NORMAL, (1, 0.95, 0.75, 1), (0, 0.05, 0.1, 0),
                    (0.95, 0.85, 0.6, 0.2), (0, 0, 0, 0),
                    maxParticles=30, duration=0.25, particleLifespan=0.8,
                    particleLifespanVariance=0.2, angleVariance=70.0, speed=130.0,
                    speedVariance=40.0, gravityy=-420.0, sourcePositionVariancex=8.0,
                    sourcePositionVariancey=4.0, startParticleSize=11.0,
                    startParticleSizeVariance=4.0, finishParticleSize=9.0,
                    finishParticleSizeVariance=3.0, rotationStartVariance=180.0,
                    rotationEnd=360.0, rotationEndVariance=180.0),
    # Pancake crumbs: bigger and golden brown.
    "cake_crumbs": _look("crumb", 24, NORMAL, (0.85, 0.6, 0.3, 1), (0.05, 0.05, 0.05, 0),
                         (0.7, 0.45, 0.2, 0.2), (0, 0, 0, 0),
                         maxParticles=26, duration=0.25, particleLifespan=0.8,
                         particleLifespanVariance=0.2, angleVariance=70.0, speed=120.0,
                         speedVariance=40.0, gravityy=-420.0, sourcePositionVariancex=10.0,
                         sourcePositionVariancey=4.0, startParticleSize=13.0,
                         startParticleSizeVariance=5.0, finishParticleSize=10.0,
                         finishParticleSizeVariance=3.0, rotationStartVariance=180.0,
                         rotationEnd=-360.0, rotationEndVariance=180.0),
    # A pimple popped off: a tiny puff of pale dots.
    "pop_dots": _look("crumb", 16, NORMAL, (1, 0.9, 0.85, 1), (0, 0.05, 0.05, 0),
                      (1, 0.75, 0.75, 0), (0, 0, 0, 0),
                      maxParticles=24, duration=0.2, particleLifespan=0.5,
                      particleLifespanVariance=0.15, angleVariance=180.0, speed=90.0,
                      speedVariance=30.0, gravityy=-200.0, startParticleSize=9.0,
                      startParticleSizeVariance=4.0, finishParticleSize=3.0,
                      finishParticleSizeVariance=2.0),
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


def _write(path, data):
    part = path + ".part"
    with open(part, "wb") as f:
        f.write(data)
    os.replace(part, path)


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
        _write(os.path.join(os.path.dirname(out_path), texture_name(entry)), png)
    else:
        packed = gzip.compress(png, compresslevel=9, mtime=0)
        keys["textureImageData"] = base64.b64encode(packed).decode("ascii")
    _write(out_path, plist_text(keys).encode("utf-8"))
