"""Small mono PCM toolkit for the sound generator: sox calls, wav reading/writing, mixing.

Everything is 16-bit mono at RATE. Mixing happens in plain Python float lists (no numpy on the
build machines); slices with map() keep it fast enough for a few seconds of audio.
"""

import array
import math
import operator
import os
import subprocess
import sys
import wave
import zlib

RATE = 22050


class SoundError(Exception):
    pass


def run(cmd, stdin_text=None):
    """Runs one tool; a failure raises SoundError with the tool's own message."""
    try:
        res = subprocess.run(cmd, input=stdin_text, capture_output=True, text=True, check=False)
    except OSError as e:
        raise SoundError(f"cannot run {cmd[0]}: {e}")
    if res.returncode != 0:
        raise SoundError(f"{cmd[0]} failed ({res.returncode}): {res.stderr.strip()[:400]}")


def sox_synth(path, synth_args, effects=()):
    """Writes a wav made by sox's synth effect; -R keeps the noise generators repeatable."""
    cmd = ["sox", "-R", "-D", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path,
           "synth", *[str(a) for a in synth_args], *[str(a) for a in effects]]
    run(cmd)
    return path


def sox_process(src, dst, effects):
    run(["sox", "-R", "-D", src, "-r", str(RATE), "-c", "1", "-b", "16", dst,
         *[str(a) for a in effects]])
    return dst


def read_wav(path):
    """Samples as floats in [-1, 1]."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise SoundError(f"{path}: expected 16-bit mono")
        raw = w.readframes(w.getnframes())
    pcm = array.array("h")
    pcm.frombytes(raw)
    if sys.byteorder == "big":
        pcm.byteswap()
    return [s / 32768.0 for s in pcm]


def duration(path):
    with wave.open(path, "rb") as w:
        return w.getnframes() / float(w.getframerate())


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / len(samples)) if samples else 0.0


def write_wav(path, samples, peak=0.89, rms_db=None):
    """Writes 16-bit mono. Without rms_db the loudest sample becomes `peak` (silence stays
    silent); with it the level is brought to rms_db dBFS RMS, as far as `peak` allows."""
    top = max((abs(s) for s in samples), default=0.0)
    scale = (peak / top) if top > 0 else 0.0
    if rms_db is not None and top > 0:
        scale = min(scale, 10 ** (rms_db / 20.0) / rms(samples))
    pcm = array.array("h", (max(-32767, min(32767, int(round(s * scale * 32767))))
                            for s in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return path


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(acc, src, start_s, gain=1.0, wrap=False):
    """Adds src into acc from start_s seconds on; with wrap the overhang continues at the start."""
    n = len(acc)
    if n == 0 or not src:
        return
    if gain != 1.0:
        src = [s * gain for s in src]
    pos = int(round(start_s * RATE))
    if not wrap:
        if pos >= n:
            return
        src = src[: max(0, n - pos)]
    while src:
        pos %= n
        take = min(len(src), n - pos)
        acc[pos:pos + take] = list(map(operator.add, acc[pos:pos + take], src[:take]))
        src = src[take:]
        pos += take
        if not wrap:
            break


def fade_edges(samples, fade_in, fade_out):
    n = len(samples)
    a = min(n, int(fade_in * RATE))
    b = min(n, int(fade_out * RATE))
    for i in range(a):
        samples[i] *= i / a
    for i in range(b):
        samples[n - 1 - i] *= i / b


def seed_of(text):
    """A stable seed from a name (Python's own hash() changes between runs)."""
    return zlib.crc32(text.encode("utf-8"))


_NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_hz(name):
    """'A4' -> 440.0; accepts '#' and 'b', e.g. 'G#6', 'Bb3'."""
    name = name.strip()
    if len(name) < 2 or name[0].upper() not in _NOTE:
        raise SoundError(f"bad note name {name!r}")
    semis = _NOTE[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        raise SoundError(f"bad note name {name!r}")
    return 440.0 * math.pow(2.0, (semis + 12 * (octave - 4)) / 12.0)


def replace_atomically(tmp_path, out_path):
    os.replace(tmp_path, out_path)
