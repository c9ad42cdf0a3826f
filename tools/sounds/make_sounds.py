#!/usr/bin/env python3
"""Synthesises carom's seven sounds and writes them to assets/sounds/.

A small synthesiser of our own, with nothing but the standard library: sine
and soft square tones, plucked and bell envelopes, filtered noise for the
drums. Each sound is written as a WAV file, encoded to Ogg Vorbis by sox,
and its length in frames (60 a second, rounded up) goes into
assets/sounds/sounds.json. The music is a 32-second loop rendered onto a
ring, so that the notes ringing at its end carry on into its start and the
loop joins without a click.

    tools/sounds/make_sounds.py          # every sound
    tools/sounds/make_sounds.py snd_logo # only the named ones
"""
import json
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "sounds")
RATE = 44100
FPS = 60
TAU = 2 * math.pi
TABLE_SIZE = 4096
SINE = [math.sin(TAU * i / TABLE_SIZE) for i in range(TABLE_SIZE)]


def note_hz(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        n -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((n + (int(rest) - 4) * 12) / 12)


class Track:
    """Samples as floats; with `ring`, writes past the end wrap to the start."""

    def __init__(self, seconds, ring=False):
        self.n = int(round(seconds * RATE))
        self.s = [0.0] * self.n
        self.ring = ring

    def add(self, start, samples, gain=1.0):
        i0 = int(round(start * RATE))
        n, s = self.n, self.s
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.ring:
                    break
                i %= n
            s[i] += v * gain

    def peak(self):
        return max(1e-9, max(abs(v) for v in self.s))


def tone(freq, seconds, harmonics=((1, 1.0),), attack=0.005, decay=None, release=0.02, glide=0.0, vibrato=0.0):
    """An additive tone; `decay` (seconds to fall to 1/e) makes it plucked."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phases = [0.0] * len(harmonics)
    for i in range(n):
        t = i / RATE
        f = freq * (1 + glide * t / max(seconds, 1e-9))
        if vibrato:
            f *= 1 + vibrato * SINE[int(t * 5.5 * TABLE_SIZE) % TABLE_SIZE]
        v = 0.0
        for h, (mult, amp) in enumerate(harmonics):
            phases[h] = (phases[h] + f * mult / RATE) % 1.0
            v += amp * SINE[int(phases[h] * TABLE_SIZE)]
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        if t > seconds - release:
            env *= max(0.0, (seconds - t) / release)
        out[i] = v * env
    return out


def noise(seconds, decay, cutoff=0.5, seed=1):
    """White noise through a one-pole low-pass (cutoff 0 … 1), falling away."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out, y = [0.0] * n, 0.0
    for i in range(n):
        y += cutoff * (rnd.uniform(-1, 1) - y)
        t = i / RATE
        out[i] = y * math.exp(-t / decay) * min(1.0, t / 0.001)
    return out


def kick(seconds=0.3):
    n = int(seconds * RATE)
    out, ph = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        f = 45 + 110 * math.exp(-t / 0.035)
        ph = (ph + f / RATE) % 1.0
        out[i] = SINE[int(ph * TABLE_SIZE)] * math.exp(-t / 0.09) * min(1.0, t / 0.002)
    return out


SOFT_SQUARE = ((1, 1.0), (3, 0.28), (5, 0.1), (7, 0.04))
BELL = ((1, 1.0), (2.0, 0.35), (3.01, 0.18), (4.2, 0.08))
WARM = ((1, 1.0), (2, 0.3), (3, 0.1))


def write(name, track, peak_db):
    gain = 10 ** (peak_db / 20) / track.peak()
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * gain)) * 32767)) for v in track.s))
        subprocess.run(["sox", wav, "-C", "5", os.path.join(OUT, name + ".ogg")], check=True)
    return math.ceil(track.n * FPS / RATE)


# --- The sounds -----------------------------------------------------------------

def buttonclick():
    t = Track(0.2)
    t.add(0, tone(1400, 0.09, harmonics=((1, 1.0), (2, 0.2)), attack=0.001, decay=0.018, glide=-0.45))
    t.add(0, noise(0.02, 0.004, cutoff=0.6, seed=3), 0.25)
    return t, -3


def ballbounce():
    t = Track(0.25)
    t.add(0, tone(330, 0.25, harmonics=WARM, attack=0.002, decay=0.06, glide=0.35, vibrato=0.02))
    t.add(0, tone(120, 0.12, attack=0.001, decay=0.03), 0.8)
    return t, -4


def ballkill():
    t = Track(0.5)
    t.add(0, tone(440, 0.5, harmonics=SOFT_SQUARE, attack=0.003, decay=0.2, glide=-0.75), 0.7)
    t.add(0, noise(0.3, 0.07, cutoff=0.35, seed=5), 0.6)
    t.add(0, kick(0.3), 0.7)
    return t, -3


def collect():
    t = Track(0.4)
    for k, (n, at) in enumerate((("E6", 0.0), ("B6", 0.06), ("E7", 0.12))):
        t.add(at, tone(note_hz(n), 0.4 - at, harmonics=BELL, attack=0.002, decay=0.09 + 0.03 * k), 0.7)
    return t, -4


def level_complete():
    t = Track(1.5)
    for n, at in (("C5", 0.0), ("E5", 0.11), ("G5", 0.22), ("C6", 0.33)):
        t.add(at, tone(note_hz(n), 0.35, harmonics=SOFT_SQUARE, attack=0.004, decay=0.12), 0.45)
    for n in ("C5", "E5", "G5", "C6", "E6"):
        t.add(0.48, tone(note_hz(n), 1.02, harmonics=BELL, attack=0.01, decay=0.4, release=0.1), 0.3)
    t.add(0.48, tone(note_hz("C3"), 1.0, harmonics=WARM, attack=0.01, decay=0.35, release=0.1), 0.5)
    return t, -3


def logo():
    t = Track(2.5)
    # a rising swell of air, then a chime
    n = int(1.0 * RATE)
    rnd = random.Random(9)
    swell, y = [0.0] * n, 0.0
    for i in range(n):
        a = i / n
        y += (0.02 + 0.25 * a) * (rnd.uniform(-1, 1) - y)
        swell[i] = y * (a ** 2) * 0.9
    t.add(0, swell)
    for k, m in enumerate(("G5", "D6", "G6", "B6")):
        t.add(0.95 + 0.05 * k, tone(note_hz(m), 1.55 - 0.05 * k, harmonics=BELL, attack=0.003, decay=0.45,
                                    release=0.2), 0.35)
    t.add(0.95, tone(note_hz("G3"), 1.55, harmonics=WARM, attack=0.01, decay=0.55, release=0.2), 0.45)
    return t, -3


def music():
    """Sixteen bars at 120 beats a minute: C, G, A minor, F, four times over."""
    beat = 0.5
    bars = 16
    t = Track(bars * 4 * beat, ring=True)
    chords = [("C3", ("C4", "E4", "G4")), ("G2", ("B3", "D4", "G4")), ("A2", ("C4", "E4", "A4")),
              ("F2", ("C4", "F4", "A4"))]
    melody_a = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5",
                "D5", "G5", "B5", "A5", "G5", "D5", "B4", "D5",
                "C5", "E5", "A5", "G5", "E5", "C5", "A4", "C5",
                "A4", "C5", "F5", "E5", "C5", "A4", "G4", "A4"]
    melody_b = ["G5", "-", "E5", "G5", "C6", "B5", "A5", "G5",
                "B5", "-", "A5", "G5", "D5", "-", "G5", "-",
                "A5", "-", "G5", "E5", "C5", "E5", "A5", "-",
                "F5", "E5", "D5", "C5", "A4", "-", "C5", "-"]
    for bar in range(bars):
        start = bar * 4 * beat
        root, chord = chords[bar % 4]
        section = bar // 4
        # bass on each beat, octave on the off-beats of the second half
        for b in range(4):
            f = note_hz(root) * (2 if (section >= 2 and b % 2 == 1) else 1)
            t.add(start + b * beat, tone(f, beat * 0.95, harmonics=WARM, attack=0.004, decay=0.22), 0.55)
        # plucked chords on beats 2 and 4 (and softly on 1 and 3 later on)
        for b in range(4):
            if b % 2 == 1 or section >= 1:
                g = 0.16 if b % 2 == 1 else 0.08
                for n in chord:
                    t.add(start + b * beat, tone(note_hz(n), beat * 1.6, harmonics=BELL, attack=0.003,
                                                 decay=0.18), g)
        # the tune, in eighths
        if section >= 1:
            tune = melody_a if section % 2 == 1 else melody_b
            for k in range(8):
                n = tune[(bar % 4) * 8 + k]
                if n == "-":
                    continue
                t.add(start + k * beat / 2, tone(note_hz(n), beat * 0.48, harmonics=SOFT_SQUARE, attack=0.006,
                                                 decay=0.14, vibrato=0.003), 0.2)
        # drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths
        for b in range(4):
            at = start + b * beat
            if b % 2 == 0:
                t.add(at, kick(), 0.7)
            else:
                t.add(at, noise(0.18, 0.045, cutoff=0.5, seed=bar * 4 + b), 0.35)
                t.add(at, tone(190, 0.1, attack=0.001, decay=0.03), 0.25)
            for h in range(2):
                t.add(at + h * beat / 2, noise(0.05, 0.012, cutoff=0.95, seed=100 + bar * 8 + b * 2 + h),
                      0.12 if h == 0 else 0.08)
    return t, -6


SOUNDS = {
    "snd_logo": logo,
    "snd_buttonclick": buttonclick,
    "snd_bgmusic": music,
    "snd_ballkill": ballkill,
    "snd_ballbounce": ballbounce,
    "snd_levelComplete": level_complete,
    "snd_collect": collect,
}


def main(names):
    table_file = os.path.join(OUT, "sounds.json")
    with open(table_file) as f:
        table = json.load(f)
    for name, make in SOUNDS.items():
        if names and name not in names:
            continue
        track, peak = make()
        table[name] = {"frames": write(name, track, peak)}
        print(f"{name}: {track.n / RATE:.2f} s, {table[name]['frames']} frames")
    with open(table_file, "w") as f:
        f.write("{\n" + ",\n".join(f'  "{k}": {{"frames": {v["frames"]}}}' for k, v in table.items()) + "\n}\n")


if __name__ == "__main__":
    main(set(sys.argv[1:]))
