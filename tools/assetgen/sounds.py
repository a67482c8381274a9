"""Sounds of the game.

Voice lines are spoken by festival from the manifest's say= text (else the words of their file
name), fitted to their time slot or to a calm pace; effects are layered from
sox synth sounds (the recipe named by the manifest's fx= attribute); the background tune is
written note by note. Everything is rendered to 16-bit mono wav and then encoded as the file
name says: mp3 with lame, ogg with oggenc. Output is deterministic: fixed seeds, sox -R, a fixed
Ogg stream serial.
"""

import os
import random
import tempfile

try:
    from . import b2_wav as wav
    from . import b2_music as music
except ImportError:
    import b2_wav as wav
    import b2_music as music

# Festival's HTS voice of a US English woman: natural prosody, and Debian ships it.
VOICE = ["text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)"]
PITCH_CENTS = 150          # a little higher than the recorded voice: friendly, still natural
CALM_WPM = 160             # lines without a time slot are slowed to this pace when faster
SLOT_AIM = 0.84            # a line with a slot fills this share of it ...
SLOT_MIN = 0.75            # ... and never less than this
SLOT_MARGIN = 0.08         # seconds left free at the end of a slot
SLOWEST_TEMPO = 0.5        # a drawn-out word still sounds like speech; slower does not
PAD = (0.02, 0.05)         # silence before and after the words
# Loudness of each kind, as RMS level in dBFS (voices loudest, effects under them, music under
# both); the peak never passes PEAK.
LEVEL_DB = {"voice": -18.0, "effect": -24.0, "click": -21.0, "music": -28.0}
PEAK = 0.89
MP3_KBPS = {"voice": 48, "effect": 48, "music": 64}


def outputs(entry):
    """Files one entry writes, relative to the assets folder."""
    return [entry.name]


def generate(entry, out_path):
    kind = entry.attrs.get("kind", "")
    if kind not in _KINDS:
        raise wav.SoundError(f"{entry.name}: unknown kind {kind!r}")
    with tempfile.TemporaryDirectory(prefix="assetgen-snd-") as tmp:
        pcm = _KINDS[kind](entry, tmp)
        _encode(pcm, out_path, tmp, kind)


# ---------------------------------------------------------------------------- encoding

def _encode(wav_path, out_path, tmp, kind):
    ext = os.path.splitext(out_path)[1].lower()
    part = out_path + ".part"
    if ext == ".mp3":
        wav.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(MP3_KBPS[kind]),
                 wav_path, part])
    elif ext == ".ogg":
        wav.run(["oggenc", "-Q", "-q", "2", "-s", "1", "-o", part, wav_path])
    else:
        raise wav.SoundError(f"{out_path}: no encoder for {ext!r}")
    wav.replace_atomically(part, out_path)


# ---------------------------------------------------------------------------- voice lines

def spoken_words(entry_or_name):
    """The words a voice line says: the manifest's say= text, else the file name's words."""
    if hasattr(entry_or_name, "attrs"):
        if entry_or_name.attrs.get("say"):
            return entry_or_name.attrs["say"]
        entry_or_name = entry_or_name.name
    return os.path.splitext(entry_or_name)[0].strip()


def word_count(text):
    return len([w for w in text.replace("-", " ").split() if any(c.isalnum() for c in w)])


def _speak(text, path):
    raw = path[:-4] + "_raw.wav"
    # Text goes in on stdin so no file name can ever be read as an option.
    wav.run([*VOICE, "-o", raw], stdin_text=text)
    # Trim the lead-in and tail so the words start at once, raise the pitch a little, and
    # resample to the game's rate.
    wav.sox_process(raw, path, ["silence", "1", "0.005", "0.3%", "reverse",
                                "silence", "1", "0.005", "0.3%", "reverse",
                                "pitch", str(PITCH_CENTS), "rate", str(wav.RATE),
                                "pad", str(PAD[0]), str(PAD[1])])
    return path


def voice_tempo(length, words, slot):
    """The sox tempo factor (above 1 faster) that fits `length` seconds of speech."""
    if slot is not None:
        longest = slot - SLOT_MARGIN
        if length > longest:
            return length / longest
        # Stretched well before the floor: the player's decoder trims a few ms more.
        if length < (SLOT_MIN + 0.05) * slot:
            return max(SLOWEST_TEMPO, length / (SLOT_AIM * slot))
        return 1.0
    wpm = 60.0 * words / length if length > 0 else 0.0
    return max(SLOWEST_TEMPO, CALM_WPM / wpm) if wpm > CALM_WPM else 1.0


def _voice(entry, tmp):
    text = spoken_words(entry)
    if not text:
        raise wav.SoundError(f"{entry.name}: no words in the name")
    slot = float(entry.attrs["max"]) if "max" in entry.attrs else None
    spoken = _speak(text, os.path.join(tmp, "voice.wav"))
    tempo = voice_tempo(wav.duration(spoken) - sum(PAD), word_count(text), slot)
    if abs(tempo - 1.0) > 0.005:
        fitted = os.path.join(tmp, "fitted.wav")
        wav.sox_process(spoken, fitted, ["tempo", "-s", f"{tempo:.4f}"])
        spoken = fitted
    out = os.path.join(tmp, "voice_final.wav")
    return wav.write_wav(out, wav.read_wav(spoken), peak=PEAK, rms_db=LEVEL_DB["voice"])


# ---------------------------------------------------------------------------- effects

class _Layers:
    """Renders sox synth layers and mixes them on a timeline."""

    def __init__(self, tmp, length):
        self.tmp = tmp
        self.count = 0
        self.acc = wav.silence(length)

    def synth(self, synth_args, effects=()):
        self.count += 1
        path = os.path.join(self.tmp, f"layer{self.count}.wav")
        wav.sox_synth(path, synth_args, effects)
        return wav.read_wav(path)

    def put(self, start, samples, gain=1.0, wrap=False):
        wav.add(self.acc, samples, start, gain, wrap)

    def layer(self, start, synth_args, effects=(), gain=1.0):
        self.put(start, self.synth(synth_args, effects), gain)


def _fade(length, fin=0.002, fout=None):
    """A sox fade chain: quick attack, decay to the end."""
    fout = length * 0.85 if fout is None else fout
    return ["fade", "q", f"{fin:.4f}", f"{length:.4f}", f"{fout:.4f}"]


def _decay(length):
    return ["fade", "l", "0.004", f"{length:.4f}", f"{length - 0.005:.4f}"]


def _num(p, key, default):
    return float(p.get(key, default))


def _grains(L, rng, start, end, rate, make, gains=(0.4, 1.0), variants=4):
    """Scatters short grains at random times: crackle, pops, bubbles, ticks of kernels."""
    sounds = [make(i) for i in range(variants)]
    t = start
    while True:
        t += rng.expovariate(rate)
        if t >= end:
            break
        L.put(t, rng.choice(sounds), rng.uniform(*gains))


def fx_click(p, rng, L):
    f = _num(p, "freq", 2000)
    L.layer(0, [0.05, "sine", f], _fade(0.05, 0.001, 0.046))
    L.layer(0, [0.012, "whitenoise"], ["highpass", 2500, *_fade(0.012, 0, 0.011)], 0.5)


def fx_pop(p, rng, L):
    f = _num(p, "freq", 600)
    L.layer(0, [0.09, "sine", f"{f * 1.6:.1f}:{f * 0.5:.1f}"], _fade(0.09, 0.003, 0.07))
    L.layer(0, [0.02, "pinknoise"], ["lowpass", 2000, *_fade(0.02, 0.001, 0.018)], 0.3)


def fx_bloop(p, rng, L):
    f = _num(p, "freq", 330)
    L.layer(0, [0.25, "sine", f"{f:.1f}:{f * 2:.1f}"], _fade(0.25, 0.004, 0.2))
    L.layer(0.02, [0.2, "sine", f"{f * 2:.1f}:{f * 4:.1f}"], _fade(0.2, 0.004, 0.16), 0.3)


def _bell(L, start, hz, length=0.9, gain=1.0):
    L.layer(start, [length, "sine", f"{hz:.2f}"], _decay(length), gain)
    L.layer(start, [length * 0.6, "sine", f"{hz * 2.76:.2f}"], _decay(length * 0.6), gain * 0.25)


def fx_chime(p, rng, L):
    step = _num(p, "step", 0.06)
    for i, n in enumerate(p.get("notes", "C6 E6 G6").split()):
        _bell(L, i * step, wav.note_hz(n), 0.9, 1.0 - 0.08 * i)


_SPARKLE_BASES = ["C6", "D6", "E6", "G6", "A6"]


def fx_sparkle(p, rng, L, index=1):
    base = wav.note_hz(_SPARKLE_BASES[(index - 1) % len(_SPARKLE_BASES)])
    # A rising major arpeggio from a different root for each of the five sparkles.
    for i, ratio in enumerate([1.0, 1.25, 1.5, 2.0]):
        _bell(L, i * 0.045, base * ratio, 0.7, 1.0 - 0.1 * i)
    L.layer(0, [0.5, "whitenoise"], ["highpass", 6000, *_decay(0.5)], 0.08)


def fx_whoosh(p, rng, L):
    n = _num(p, "len", 0.6)
    L.layer(0, [n, "pinknoise"], ["sinc", "300-4000", "tremolo", 18, 40,
                                  *_fade(n, n * 0.2, n * 0.6)])
    L.layer(0, [n, "brownnoise"], ["lowpass", 500, *_fade(n, n * 0.1, n * 0.7)], 0.6)


def fx_ticks(p, rng, L):
    n, every = _num(p, "len", 3.2), _num(p, "every", 0.5)
    tick = L.synth([0.03, "sine", 2600], _fade(0.03, 0.0005, 0.028))
    tock = L.synth([0.03, "sine", 1900], _fade(0.03, 0.0005, 0.028))
    click = L.synth([0.008, "whitenoise"], ["highpass", 3000, *_fade(0.008, 0, 0.007)])
    k = 0
    while k * every < n - 0.03:
        L.put(k * every, tick if k % 2 == 0 else tock)
        L.put(k * every, click, 0.4)
        k += 1


def fx_bubbles(p, rng, L):
    n = _num(p, "len", 4.8)
    L.layer(0, [n, "pinknoise"], ["lowpass", 1500, "tremolo", 5, 40, *_fade(n, 0.2, 0.4)], 0.25)

    def bubble(i):
        f = 350 + 170 * i
        return L.synth([0.06, "sine", f"{f}:{f * 1.9:.0f}"], _fade(0.06, 0.003, 0.05))
    _grains(L, rng, 0.05, n - 0.1, 9.0, bubble)


def fx_hiss(p, rng, L):
    n, lo, hi = _num(p, "len", 2.0), _num(p, "low", 1000), _num(p, "high", 6000)
    fade = _num(p, "fade", 0)
    # Rendered longer and trimmed so the filter's start-up is gone: the sound loops cleanly.
    fx = ["sinc", f"{lo:.0f}-{hi:.0f}", "tremolo", 7, 25, "trim", 0.2]
    if fade > 0:
        fx += _fade(n, fade, fade)
    L.layer(0, [n + 0.2, "pinknoise"], fx)


def fx_water(p, rng, L):
    """Running water that loops without a seam: rendered a little longer, and the overhang
    cross-faded into the start."""
    n, overlap = _num(p, "len", 2.0), 0.25
    body = L.synth([n + overlap, "pinknoise"], ["sinc", "250-4500", "tremolo", 3, 20])
    low = L.synth([n + overlap, "brownnoise"], ["lowpass", 600])
    drops = wav.silence(n + overlap)

    def droplet(i):
        f = 900 + 260 * i
        return L.synth([0.05, "sine", f"{f}:{f * 1.7:.0f}"], _fade(0.05, 0.002, 0.04))
    sounds = [droplet(i) for i in range(5)]
    t = 0.0
    while True:
        t += rng.expovariate(22.0)
        if t >= n + overlap - 0.06:
            break
        wav.add(drops, rng.choice(sounds), t, rng.uniform(0.08, 0.25))
    mix = [0.5 * a + 0.35 * b + c for a, b, c in zip(body, low, drops)]
    k = int(round(overlap * wav.RATE))
    out = mix[:len(mix) - k]
    for i in range(k):
        w = i / k
        out[i] = out[i] * w + mix[len(mix) - k + i] * (1.0 - w)
    L.put(0, out)


def fx_rub(p, rng, L):
    n = _num(p, "len", 0.8)
    L.layer(0, [n, "brownnoise"], ["bandpass", 900, "600h", "tremolo", 6, 90,
                                   *_fade(n, 0.05, 0.15)])
    L.layer(0, [n, "pinknoise"], ["bandpass", 2500, "1500h", "tremolo", 6, 90,
                                  *_fade(n, 0.05, 0.15)], 0.3)


def fx_squelch(p, rng, L):
    n = _num(p, "len", 0.65)
    L.layer(0, [n, "pinknoise"], ["lowpass", 800, "tremolo", 9, 80, *_fade(n, 0.03, 0.2)])
    L.layer(0, [n, "sine", "180:420"], _fade(n, 0.03, 0.2), 0.3)


def fx_plop(p, rng, L):
    f = _num(p, "freq", 260)
    L.layer(0, [0.18, "sine", f"{f * 2:.0f}:{f:.0f}"], _fade(0.18, 0.002, 0.15))
    L.layer(0, [0.03, "brownnoise"], ["lowpass", 900, *_fade(0.03, 0.001, 0.025)], 0.4)


def fx_hum(p, rng, L):
    n = _num(p, "len", 9.0)
    L.layer(0, [n, "sawtooth", 55], ["lowpass", 380, "tremolo", 2, 15, *_fade(n, 0.3, 0.3)], 0.6)
    L.layer(0, [n, "sine", 110], _fade(n, 0.3, 0.3), 0.3)
    # The timer bell when the baking is done.
    _bell(L, n - 1.0, wav.note_hz("C6"), 0.95, 0.9)
    _bell(L, n - 0.85, wav.note_hz("G6"), 0.8, 0.6)


def fx_popcorn(p, rng, L):
    n = _num(p, "len", 4.2)
    L.layer(0, [n, "brownnoise"], ["lowpass", 250, *_fade(n, 0.3, 0.5)], 0.15)

    def pop(i):
        f = 1200 + 500 * i
        noise = L.synth([0.035, "whitenoise"], ["bandpass", f, "800h", *_fade(0.035, 0.0005, 0.03)])
        tone = L.synth([0.03, "sine", f"{500 + 80 * i}:220"], _fade(0.03, 0.0005, 0.027))
        return [a + 0.5 * b for a, b in zip(noise, tone + [0.0] * len(noise))]
    # Slow at first, then faster: kernels popping as the oven heats up.
    _grains(L, rng, 0.4, n * 0.45, 2.5, pop, (0.5, 1.0))
    _grains(L, rng, n * 0.45, n - 0.1, 9.0, pop, (0.5, 1.0))


def fx_creak(p, rng, L):
    n, f1, f2 = _num(p, "len", 0.7), _num(p, "from", 300), _num(p, "to", 500)
    L.layer(0, [n, "sawtooth", f"{f1:.0f}:{f2:.0f}"], ["lowpass", 1400, "tremolo", 35, 60,
                                                      *_fade(n, 0.05, 0.2)], 0.5)
    L.layer(n - 0.12, [0.12, "sine", "160:60"], _fade(0.12, 0.002, 0.1), 0.7)


def fx_thud(p, rng, L):
    n = _num(p, "len", 0.35)
    L.layer(0, [n, "sine", "130:50"], _fade(n, 0.002, n * 0.9))
    L.layer(0, [0.06, "brownnoise"], ["lowpass", 500, *_fade(0.06, 0.001, 0.05)], 0.6)
    L.layer(0.02, [0.03, "sine", 1300], _fade(0.03, 0.001, 0.025), 0.3)


def fx_knob(p, rng, L):
    for t, f in [(0, 1400), (0.06, 2300)]:
        L.layer(t, [0.04, "sine", f], _fade(0.04, 0.0005, 0.035))
        L.layer(t, [0.01, "whitenoise"], ["highpass", 2000, *_fade(0.01, 0, 0.009)], 0.5)


def fx_pour(p, rng, L):
    n, lo, hi = _num(p, "len", 1.0), _num(p, "low", 300), _num(p, "high", 1500)
    L.layer(0, [n, "pinknoise"], ["sinc", f"{lo:.0f}-{hi:.0f}", "tremolo", 13, 50,
                                  *_fade(n, 0.08, 0.25)], 0.6)

    def gulp(i):
        f = lo + (hi - lo) * (0.2 + 0.2 * i)
        return L.synth([0.05, "sine", f"{f:.0f}:{f * 1.5:.0f}"], _fade(0.05, 0.003, 0.04))
    _grains(L, rng, 0.05, n - 0.15, 28.0, gulp, (0.2, 0.6))


def fx_crack(p, rng, L):
    for t in (0.0, 0.035, 0.08):
        L.layer(t, [0.015, "whitenoise"], ["highpass", 1500, *_fade(0.015, 0, 0.013)])
    L.layer(0.15, [0.2, "sine", "320:140"], _fade(0.2, 0.004, 0.17), 0.5)
    L.layer(0.15, [0.2, "pinknoise"], ["lowpass", 700, *_fade(0.2, 0.01, 0.17)], 0.3)


def fx_whirr(p, rng, L):
    n = _num(p, "len", 3.0)
    L.layer(0, [0.4, "sawtooth", "60:150"], ["lowpass", 1600, *_fade(0.4, 0.05, 0)], 0.6)
    L.layer(0.4, [n - 0.4, "sawtooth", 150], ["lowpass", 1600, "tremolo", 30, 25,
                                              *_fade(n - 0.4, 0, 0.3)], 0.6)
    L.layer(0, [n, "pinknoise"], ["bandpass", 1200, "900h", *_fade(n, 0.3, 0.3)], 0.35)


def fx_frying(p, rng, L):
    n = _num(p, "len", 6.3)
    L.layer(0, [n, "pinknoise"], ["highpass", 1500, "tremolo", 0.7, 30, *_fade(n, 0.3, 0.4)], 0.3)

    def spit(i):
        return L.synth([0.004 + 0.002 * i, "whitenoise"],
                       ["highpass", 2500 + 600 * i, *_fade(0.004 + 0.002 * i, 0, 0.003)])
    _grains(L, rng, 0.1, n - 0.3, 70.0, spit, (0.2, 1.0))


def fx_rattle(p, rng, L):
    n = _num(p, "len", 3.1)
    L.layer(0, [n, "pinknoise"], ["bandpass", 2200, "1500h", *_fade(n, 0.3, 0.8)], 0.2)

    def kernel(i):
        return L.synth([0.008, "whitenoise"],
                       ["bandpass", 1800 + 500 * i, "900h", *_fade(0.008, 0, 0.007)])
    _grains(L, rng, 0.15, n * 0.3, 15.0, kernel)
    _grains(L, rng, n * 0.3, n * 0.75, 40.0, kernel)
    _grains(L, rng, n * 0.75, n - 0.1, 10.0, kernel, (0.2, 0.6))


def fx_clink(p, rng, L):
    f = _num(p, "freq", 2400)
    L.layer(0, [0.5, "sine", f], _decay(0.5))
    L.layer(0, [0.35, "sine", f * 2.7], _decay(0.35), 0.3)
    L.layer(0, [0.01, "whitenoise"], ["highpass", 3000, *_fade(0.01, 0, 0.009)], 0.4)


def fx_slurp(p, rng, L):
    n = _num(p, "len", 1.5)
    L.layer(0, [n, "pinknoise"], ["bandpass", 1200, "500h", "tremolo", 11, 85,
                                  *_fade(n, 0.1, 0.3)])

    def gulp(i):
        f = 300 + 90 * i
        return L.synth([0.07, "sine", f"{f}:{f * 2}"], _fade(0.07, 0.003, 0.06))
    _grains(L, rng, 0.1, n - 0.3, 6.0, gulp, (0.3, 0.7))


def fx_crunch(p, rng, L):
    n = _num(p, "len", 1.0)
    for k in range(4):
        t = k * n / 4
        L.layer(t, [0.11, "whitenoise"], ["bandpass", 2200, "1600h", "tremolo", 60, 100,
                                          *_fade(0.11, 0.002, 0.09)])

    def bit(i):
        return L.synth([0.006, "whitenoise"], ["highpass", 2000 + 700 * i,
                                               *_fade(0.006, 0, 0.005)])
    _grains(L, rng, 0.0, n - 0.1, 25.0, bit, (0.2, 0.6))


def fx_munch(p, rng, L):
    n = _num(p, "len", 1.0)
    for k in range(3):
        t = 0.05 + k * n / 3
        L.layer(t, [0.16, "brownnoise"], ["lowpass", 900, "tremolo", 25, 70,
                                          *_fade(0.16, 0.01, 0.13)])
        L.layer(t + 0.05, [0.12, "sine", 170], _fade(0.12, 0.02, 0.08), 0.25)


def fx_drip(p, rng, L):
    L.layer(0, [0.12, "sine", "600:1500"], _fade(0.12, 0.002, 0.1))
    L.layer(0, [0.01, "pinknoise"], ["lowpass", 3000, *_fade(0.01, 0, 0.009)], 0.3)


# fx name -> (recipe, length in seconds when the manifest gives none)
_EFFECTS = {
    "click": (fx_click, 0.06), "pop": (fx_pop, 0.1), "bloop": (fx_bloop, 0.26),
    "chime": (fx_chime, 1.3), "sparkle": (fx_sparkle, 0.9), "whoosh": (fx_whoosh, 0.6),
    "ticks": (fx_ticks, 3.23), "bubbles": (fx_bubbles, 4.8), "hiss": (fx_hiss, 2.0),
    "water": (fx_water, 2.0),
    "rub": (fx_rub, 0.8), "squelch": (fx_squelch, 0.65), "plop": (fx_plop, 0.2),
    "hum": (fx_hum, 9.1), "popcorn": (fx_popcorn, 4.17), "creak": (fx_creak, 0.7),
    "thud": (fx_thud, 0.35), "knob": (fx_knob, 0.12), "pour": (fx_pour, 1.0),
    "crack": (fx_crack, 0.4), "whirr": (fx_whirr, 3.0), "frying": (fx_frying, 6.3),
    "rattle": (fx_rattle, 3.1), "clink": (fx_clink, 0.5), "slurp": (fx_slurp, 1.5),
    "crunch": (fx_crunch, 1.0), "munch": (fx_munch, 1.0), "drip": (fx_drip, 0.13),
}


def _effect(entry, tmp):
    fx = entry.attrs.get("fx", "")
    if fx not in _EFFECTS:
        raise wav.SoundError(f"{entry.name}: unknown effect recipe {fx!r}")
    recipe, default_len = _EFFECTS[fx]
    length = _num(entry.attrs, "len", default_len)
    layers = _Layers(tmp, length)
    rng = random.Random(wav.seed_of(entry.name))
    if fx == "sparkle":
        recipe(entry.attrs, rng, layers, entry.index or 1)
    else:
        recipe(entry.attrs, rng, layers)
    level = LEVEL_DB["click" if fx == "click" else "effect"]
    return wav.write_wav(os.path.join(tmp, "effect.wav"), layers.acc, peak=PEAK, rms_db=level)


def _music(entry, tmp):
    return music.render_tune(tmp, os.path.join(tmp, "music.wav"), rms_db=LEVEL_DB["music"])


_KINDS = {"voice": _voice, "effect": _effect, "music": _music}
