"""The title tune "Screen 1.mp3": eight gentle bars in C major that loop without a seam.

Notes are sox synth sounds placed on a circular timeline: whatever rings past the last bar
(note tails, reverb) is folded back onto the first bar, so the end flows into the start and the
tune begins and ends on the same chord.
"""

import os

try:
    from . import b2_wav as wav
except ImportError:
    import b2_wav as wav

BPM = 90.0
BEAT = 60.0 / BPM
BARS = 8
TAIL = 2.5  # seconds of ring-out rendered past the loop end, then folded onto the start

# One chord per bar (root first); bar 7 splits into Dm and G7 on beat 3.
CHORDS = [["C3", "E4", "G4", "C5"], ["A2", "C5", "E4", "A4"], ["F2", "A4", "C5", "F4"],
          ["G2", "B4", "D5", "G4"], ["C3", "E4", "G4", "C5"], ["A2", "C5", "E4", "A4"],
          ["D3", "F4", "A4", "D5"], ["C3", "E4", "G4", "C5"]]
CHORD_7B = ["G2", "B4", "D5", "F4"]

# Melody: (bar, beat within the bar, note, length in beats).
MELODY = [
    (0, 0, "E5", 1), (0, 1, "G5", 1), (0, 2, "C6", 1), (0, 3, "G5", 1),
    (1, 0, "A5", 1.5), (1, 1.5, "G5", 0.5), (1, 2, "E5", 2),
    (2, 0, "F5", 1), (2, 1, "A5", 1), (2, 2, "C6", 1), (2, 3, "A5", 1),
    (3, 0, "G5", 1.5), (3, 1.5, "F5", 0.5), (3, 2, "D5", 2),
    (4, 0, "E5", 1), (4, 1, "G5", 1), (4, 2, "C6", 1), (4, 3, "E6", 1),
    (5, 0, "D6", 1), (5, 1, "C6", 1), (5, 2, "A5", 2),
    (6, 0, "F5", 1), (6, 1, "A5", 1), (6, 2, "G5", 1), (6, 3, "B5", 1),
    (7, 0, "C6", 3),
]

# Broken-chord pattern in eighths: index into the chord's upper three notes.
ARPEGGIO = [0, 1, 2, 1, 0, 1, 2, 1]


class _Notes:
    """Renders each distinct note once."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.cache = {}

    def get(self, kind, note, length):
        key = (kind, note, round(length, 3))
        if key not in self.cache:
            path = os.path.join(self.tmp, f"note{len(self.cache)}.wav")
            hz = wav.note_hz(note)
            fade = ["fade", "l", "0.01", f"{length:.3f}", f"{length - 0.01:.3f}"]
            if kind == "bell":
                wav.sox_synth(path, [length, "sine", f"{hz:.2f}"], fade)
                low = wav.read_wav(path)
                wav.sox_synth(path, [length, "sine", f"{hz * 2:.2f}"], fade)
                wav.add(low, wav.read_wav(path), 0.0, 0.25)
                self.cache[key] = [s * 0.8 for s in low]
                return self.cache[key]
            wav.sox_synth(path, [length, "pluck", f"{hz:.2f}"], ["lowpass", 2500, *fade])
            self.cache[key] = wav.read_wav(path)
        return self.cache[key]


def loop_length():
    return BARS * 4 * BEAT


def render_tune(tmp, out_path, rms_db=None):
    notes = _Notes(tmp)
    total = loop_length()
    acc = wav.silence(total + TAIL)
    bar = 4 * BEAT
    for b, chord in enumerate(CHORDS):
        t0 = b * bar
        wav.add(acc, notes.get("pluck", chord[0], 2.2), t0, 0.55)
        wav.add(acc, notes.get("pluck", chord[0], 2.2), t0 + 2 * BEAT, 0.4)
        for i, pick in enumerate(ARPEGGIO):
            tones = CHORD_7B if (b == 6 and i >= 4) else chord
            wav.add(acc, notes.get("pluck", tones[1 + pick], 1.2), t0 + i * BEAT / 2, 0.22)
    for b, beat, note, beats in MELODY:
        wav.add(acc, notes.get("bell", note, max(0.5, beats * BEAT + 0.6)), b * bar + beat * BEAT,
                0.5)
    dry = wav.write_wav(os.path.join(tmp, "dry.wav"), acc, peak=0.7)
    wet = wav.sox_process(dry, os.path.join(tmp, "wet.wav"), ["reverb", "35", "50", "60"])
    rung = wav.read_wav(wet)
    n = int(round(total * wav.RATE))
    looped = rung[:n]
    wav.add(looped, rung[n:], 0.0, 1.0, wrap=True)
    return wav.write_wav(out_path, looped, peak=0.6, rms_db=rms_db)
