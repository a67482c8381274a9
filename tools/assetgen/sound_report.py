#!/usr/bin/python3
"""Measures the generated sounds as the player hears them and checks them against the manifest.

  sound_report.py --assets DIR [--manifest DIR] [--check]

Lengths and levels come from the player's own decoder (SDL2_mixer, which honours the encoder's
gapless information). The table lists every voice line's length against its time slot
(or its pace in words per minute when it has none), and each kind's loudness. With --check it
exits 1 when a line overruns its slot or fills less than 75 % of it, a line without a slot is
faster than 172 words per minute, a file clips, the kinds are not in the order voices > effects >
music, clicks are not about 6 dB under the voices, or a looping sound does not join seamlessly.
"""

import argparse
import ctypes
import math
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from manifest import load_manifest  # noqa: E402
import sounds  # noqa: E402

LOOPING = ["Screen 1.mp3", "Shower.ogg"]
MIX_RATE = 44100


class Decoder:
    """PCM of a file as SDL2_mixer decodes it (mono, 16-bit, MIX_RATE)."""

    class _Chunk(ctypes.Structure):
        _fields_ = [("allocated", ctypes.c_int), ("abuf", ctypes.POINTER(ctypes.c_int16)),
                    ("alen", ctypes.c_uint32), ("volume", ctypes.c_uint8)]

    def __init__(self):
        os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
        self.sdl = ctypes.CDLL("libSDL2-2.0.so.0")
        self.mix = ctypes.CDLL("libSDL2_mixer-2.0.so.0")
        self.sdl.SDL_RWFromFile.restype = ctypes.c_void_p
        self.mix.Mix_LoadWAV_RW.restype = ctypes.POINTER(self._Chunk)
        self.mix.Mix_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.mix.Mix_FreeChunk.argtypes = [ctypes.POINTER(self._Chunk)]
        self.sdl.SDL_Init(0x10)
        self.mix.Mix_Init(0x08 | 0x10)  # mp3, ogg
        if self.mix.Mix_OpenAudio(MIX_RATE, 0x8010, 1, 1024) != 0:
            raise RuntimeError("SDL2_mixer cannot open its (dummy) audio device")

    def samples(self, path):
        chunk = self.mix.Mix_LoadWAV_RW(self.sdl.SDL_RWFromFile(path.encode(), b"rb"), 1)
        if not chunk:
            raise RuntimeError("SDL2_mixer cannot decode " + path)
        n = chunk.contents.alen // 2
        pcm = [chunk.contents.abuf[i] / 32768.0 for i in range(n)]
        self.mix.Mix_FreeChunk(chunk)
        return pcm


def speech_length(pcm):
    """Seconds from the first to the last sample above the noise floor."""
    loud = [i for i, s in enumerate(pcm) if abs(s) > 0.003]
    return (loud[-1] - loud[0]) / MIX_RATE if loud else 0.0


def seam(pcm):
    """How the join of a loop compares with the sound's own sample-to-sample steps (dB above the
    largest; 0 or less is a step like those inside the sound), and the leading gap (s)."""
    lead = next((i for i, s in enumerate(pcm) if abs(s) > 0.003), len(pcm)) / MIX_RATE
    typical = max(abs(pcm[i + 1] - pcm[i]) for i in range(len(pcm) - 1)) or 1e-9
    jump = abs(pcm[0] - pcm[-1])
    return 20 * math.log10(max(jump, 1e-9) / typical), lead


def levels_of(pcm):
    """(peak dBFS, RMS dBFS) of decoded samples."""
    peak = max((abs(s) for s in pcm), default=0.0)
    rms = math.sqrt(sum(s * s for s in pcm) / len(pcm)) if pcm else 0.0
    return 20 * math.log10(max(peak, 1e-9)), 20 * math.log10(max(rms, 1e-9))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--manifest", default=os.path.join(here, "manifest"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    entries = [e for e in load_manifest(args.manifest) if e.source == "sounds"]
    decoder = Decoder()
    faults, levels = [], {"voice": [], "effect": [], "music": [], "click": []}
    print("%-52s %5s %6s %6s %6s %5s" % ("voice line", "words", "slot", "speech", "fill", "wpm"))
    for e in entries:
        path = os.path.join(args.assets, e.name)
        kind = e.attrs.get("kind")
        pcm = decoder.samples(path)
        peak, level = levels_of(pcm)
        levels[kind].append(level)
        if e.attrs.get("fx") == "click":
            levels["click"].append(level)
        if peak > -0.5:
            faults.append("%s: peak %.1f dBFS clips" % (e.name, peak))
        if kind != "voice":
            continue
        length = speech_length(pcm)
        words = sounds.word_count(sounds.spoken_words(e))
        wpm = 60.0 * words / length if length else 0.0
        slot = float(e.attrs["max"]) if "max" in e.attrs else None
        if slot is not None:
            fill = length / slot
            print("%-52s %5d %6.2f %6.2f %5.0f%% %5.0f" % (e.name[:52], words, slot, length,
                                                           100 * fill, wpm))
            if length > slot or fill < sounds.SLOT_MIN:
                faults.append("%s: %.2f s in a slot of %.2f s" % (e.name, length, slot))
        else:
            print("%-52s %5d %6s %6.2f %6s %5.0f" % (e.name[:52], words, "-", length, "-", wpm))
            if wpm > 172:
                faults.append("%s: %.0f words per minute" % (e.name, wpm))
    median = {k: statistics.median(v) for k, v in levels.items() if v}
    print("\nRMS level (median dBFS): voices %.1f, effects %.1f, clicks %.1f, music %.1f" %
          (median["voice"], median["effect"], median.get("click", float("nan")), median["music"]))
    if not median["voice"] > median["effect"] > median["music"]:
        faults.append("levels not in the order voices > effects > music")
    if "click" in median and not 3.0 <= median["voice"] - median["click"] <= 9.0:
        faults.append("clicks %.1f dB under the voices, not about 6" %
                      (median["voice"] - median["click"]))
    for name in LOOPING:
        jump, lead = seam(decoder.samples(os.path.join(args.assets, name)))
        print("loop %-14s leading gap %.1f ms, join %+.1f dB against its largest step" %
              (name, 1000 * lead, jump))
        if lead > 0.005 or jump > 0.0:
            faults.append("%s does not loop seamlessly" % name)
    for f in faults:
        print("FAULT " + f)
    return 1 if args.check and faults else 0


if __name__ == "__main__":
    sys.exit(main())
