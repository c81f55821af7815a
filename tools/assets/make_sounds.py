#!/usr/bin/python3
"""Makes the stand-in sounds under res/assets/game/sfx/, synthesized with sox.

- interface effects, one per sound key that names a file: ui_click, ui_confirm, ui_error,
  build_done, combat_alert, fleet_launch, message, reward, battle_start;
- the battle mix's one-shots, rumble loop and stings (battle_laser_1 ... battle_defeat);
- ambient_1 (a 30 s space drone) and music_1 (a 32 s synth piece), both made to loop.

Every sound is built from sox's generators (sine, triangle, sawtooth, noise) shaped by fades and
filters, mixed and finally encoded as MP3. Run with /usr/bin/python3; installs sox itself. sox runs
in repeatable mode, so reruns give identical files.
"""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from asset_deps import need_debs, out_path  # noqa: E402

RATE = 44100
EFFECT_KBPS = 64
TRACK_KBPS = 80


class Studio:
    """Temporary WAV parts in a scratch folder and the sox calls that make and combine them.

    Parts are 32-bit float, so intermediate mixes never clip; only the final encode normalizes."""

    FLOAT = ["-e", "floating-point", "-b", "32"]

    def __init__(self, folder):
        self.folder = Path(folder)
        self.count = 0

    def _new(self):
        self.count += 1
        return self.folder / ("part%05d.wav" % self.count)

    @staticmethod
    def sox(*args):
        subprocess.run(["sox", "-R", "-V1"] + [str(a) for a in args], check=True)

    def _make(self, inputs, effects):
        path = self._new()
        self.sox(*inputs, *self.FLOAT, path, *effects)
        return path

    def synth(self, length, *generator, fx=()):
        """A mono part from sox's synth generator, then effects."""
        return self._make(["-n", "-r", RATE, "-c", 1], ["synth", length, *generator, *fx])

    def noise(self, length, kind="brownnoise", seed=0, fx=()):
        """Noise; `seed` picks another stretch of the repeatable noise stream."""
        offset = 0.37 * seed
        return self._make(["-n", "-r", RATE, "-c", 1],
                          ["synth", length + offset, kind, "trim", offset, *fx])

    def fx(self, part, *effects):
        return self._make([part], effects)

    def mix(self, *parts):
        """Mixes (part, gain, delay in s) triples; shorter parts are padded with silence."""
        args = []
        for part, gain, delay in parts:
            if delay > 0:
                part = self.fx(part, "pad", delay)
            args += ["-v", gain, part]
        if len(parts) == 1:
            return self.fx(args[2], "vol", args[1])
        return self._make(["-m"] + args, [])

    def join(self, *parts):
        return self._make(list(parts), [])

    @staticmethod
    def length(part):
        result = subprocess.run(["soxi", "-D", str(part)], capture_output=True, text=True,
                                check=True)
        return float(result.stdout)

    # Instruments ------------------------------------------------------------------------------

    def bell(self, freq, length, bright=1.0):
        """A struck bell: inharmonic partials with fast logarithmic decays."""
        partials = [(1.0, 1.0, 1.0), (2.0, 0.38 * bright, 0.7), (2.76, 0.22 * bright, 0.5),
                    (5.4, 0.08 * bright, 0.3)]
        parts = []
        for ratio, gain, decay in partials:
            tail = length * decay
            parts.append((self.synth(tail, "sine", freq * ratio,
                                     fx=("fade", "h", 0.003, tail, tail - 0.003)), gain, 0))
        return self.mix(*parts)

    def pluck(self, freq, length):
        """A soft mallet note: sine with a touch of its fourth harmonic, quick decay."""
        body = self.synth(length, "sine", freq, fx=("fade", "l", 0.004, length, length - 0.004))
        shine = self.synth(length * 0.4, "triangle", freq * 4,
                           fx=("fade", "l", 0.002, length * 0.4, length * 0.4 - 0.002))
        return self.mix((body, 1.0, 0), (shine, 0.08, 0))

    def pad_voice(self, freq, length, cutoff=1400):
        """A warm pad note: two detuned sawtooths through a low-pass, slow swell and release."""
        a = self.synth(length, "sawtooth", freq * 0.997)
        b = self.synth(length, "sawtooth", freq * 1.003)
        both = self.mix((a, 0.5, 0), (b, 0.5, 0))
        return self.fx(both, "lowpass", cutoff, "lowpass", cutoff,
                       "fade", "h", min(0.9, length / 3), length, min(1.3, length / 2.5))

    def drum(self, start_hz, end_hz, length):
        """A pitched thump: a falling sine with a quick decay."""
        return self.synth(length, "sine", "%g:%g" % (start_hz, end_hz),
                          fx=("fade", "l", 0.002, length, length - 0.002))


def hz(note):
    """Frequency of a note name such as "A4", "C#5" or "Bb3"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[note[0]]
    rest = note[1:]
    if rest[0] == "#":
        semis, rest = semis + 1, rest[1:]
    elif rest[0] == "b":
        semis, rest = semis - 1, rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


def encode(studio, part, name, peak_db, kbps=EFFECT_KBPS, folder="sfx"):
    """Normalizes to a peak level and writes res/assets/game/<folder>/<name>.mp3."""
    path = out_path("game/%s/%s.mp3" % (folder, name))
    studio.sox(part, "-C", kbps, path, "gain", "-n", peak_db)
    print("%-26s %5.2f s %6.1f kB" % (path.name, studio.length(part), path.stat().st_size / 1024))


# Interface effects ----------------------------------------------------------------------------

def ui_click(s):
    tick = s.synth(0.05, "sine", "2400:1100", fx=("fade", "l", 0.001, 0.05, 0.049))
    body = s.synth(0.04, "triangle", 900, fx=("fade", "l", 0.001, 0.04, 0.039))
    air = s.noise(0.012, "whitenoise", 1, fx=("highpass", 4000, "fade", "l", 0, 0.012, 0.011))
    return s.mix((tick, 0.7, 0), (body, 0.45, 0), (air, 0.25, 0)), -7


def ui_confirm(s):
    first = s.bell(hz("E6"), 0.32)
    second = s.bell(hz("B6"), 0.42)
    chord = s.mix((first, 0.8, 0), (second, 0.8, 0.075))
    return s.fx(chord, "reverb", 30, 50, 30, "fade", 0, 0.7, 0.2), -4


def ui_error(s):
    pulses = []
    for i, note in enumerate(("D3", "A2")):
        tone = s.synth(0.13, "square", hz(note), fx=("lowpass", 900, "lowpass", 900,
                                                     "fade", "h", 0.006, 0.13, 0.05))
        pulses.append((tone, 0.6, i * 0.15))
    return s.mix(*pulses), -5


def build_done(s):
    notes = [("C6", 0.0), ("E6", 0.09), ("G6", 0.18), ("C7", 0.27)]
    parts = [(s.bell(hz(n), 0.6, 0.8), 0.5, t) for n, t in notes]
    return s.fx(s.mix(*parts), "reverb", 40, 50, 50, "fade", 0, 1.2, 0.35), -3


def combat_alert(s):
    parts = []
    for i in range(3):
        hi = s.synth(0.16, "sawtooth", hz("A5"), fx=("lowpass", 2500, "fade", "h", 0.01, 0.16, 0.04))
        lo = s.synth(0.16, "sawtooth", hz("E5"), fx=("lowpass", 2500, "fade", "h", 0.01, 0.16, 0.04))
        parts += [(hi, 0.45, i * 0.34), (lo, 0.45, i * 0.34 + 0.17)]
    return s.fx(s.mix(*parts), "reverb", 20, 50, 30), -3


def fleet_launch(s):
    air = s.noise(1.4, "pinknoise", 2, fx=("bandpass", 900, "1.2q", "flanger", 0, 6, 0, 70, 0.6,
                                           "sine", 25, "lin", "fade", "q", 0.5, 1.4, 0.8))
    engine = s.synth(1.4, "sawtooth", "70:260", fx=("lowpass", 500, "fade", "h", 0.3, 1.4, 0.7))
    sweep = s.synth(1.0, "sine", "300:1400", fx=("fade", "h", 0.4, 1.0, 0.5))
    return s.mix((air, 1.0, 0), (engine, 0.35, 0), (sweep, 0.12, 0.25)), -3


def message(s):
    ping = s.mix((s.bell(hz("A6"), 0.35), 0.7, 0), (s.bell(hz("E7"), 0.5, 0.7), 0.6, 0.12))
    return s.fx(ping, "reverb", 45, 50, 40, "fade", 0, 0.9, 0.3), -5


def reward(s):
    notes = ["E6", "G#6", "B6", "E7", "G#7", "B7"]
    parts = [(s.bell(hz(n), 0.5, 1.2), 0.35, i * 0.055) for i, n in enumerate(notes)]
    glitter = s.noise(0.6, "whitenoise", 3, fx=("highpass", 6000, "tremolo", 22, 90,
                                                "fade", "h", 0.05, 0.6, 0.4))
    parts.append((glitter, 0.12, 0.1))
    return s.fx(s.mix(*parts), "reverb", 60, 40, 60, "fade", 0, 1.3, 0.4), -3


def battle_start(s):
    hit = s.drum(120, 38, 0.9)
    rumble = s.noise(1.6, "brownnoise", 4, fx=("lowpass", 220, "fade", "h", 0.01, 1.6, 1.2))
    chord = [s.pad_voice(hz(n), 1.6, 1800) for n in ("D3", "A3", "D4", "F4")]
    brass = s.mix(*[(c, 0.3, 0.05) for c in chord])
    sting = s.mix((hit, 1.0, 0), (rumble, 0.6, 0), (brass, 0.8, 0))
    return s.fx(sting, "reverb", 50, 50, 80, "fade", 0, 2.2, 0.5), -1


# Battle one-shots ------------------------------------------------------------------------------

def with_tail(s, part, seconds, reverb):
    """The part with a reverberant tail of `seconds` that fades out: one-shots that ring on keep
    the battle mix's voices busy, so the mix stays sparse."""
    total = s.length(part) + seconds
    return s.fx(part, "pad", 0, seconds, "reverb", reverb, 50, 60, "fade", 0, total, seconds)


def laser(start, end, length):
    def make(s):
        zap = s.synth(length, "square", "%g:%g" % (start, end),
                      fx=("lowpass", 3500, "fade", "l", 0.002, length, length - 0.002))
        ring = s.synth(length, "sine", "%g:%g" % (start * 2, end * 2),
                       fx=("fade", "l", 0.002, length, length - 0.002))
        return with_tail(s, s.mix((zap, 0.5, 0), (ring, 0.3, 0)), 0.9, 40), -3
    return make


def beam(freq, length, tremolo):
    def make(s):
        a = s.synth(length, "sawtooth", freq, fx=("lowpass", 1800))
        b = s.synth(length, "sawtooth", freq * 1.5, fx=("lowpass", 1800))
        hum = s.mix((a, 0.5, 0), (b, 0.35, 0))
        return with_tail(s, s.fx(hum, "tremolo", tremolo, 40, "fade", "h", 0.03, length, length * 0.4),
                         0.3, 40), -3
    return make


def ion(s):
    buzz = s.synth(0.45, "square", 95, fx=("tremolo", 38, 80, "lowpass", 2200))
    crackle = s.noise(0.45, "whitenoise", 5, fx=("bandpass", 3000, "0.8q", "tremolo", 61, 100))
    out = s.mix((buzz, 0.5, 0), (crackle, 0.3, 0))
    return with_tail(s, s.fx(out, "fade", "h", 0.01, 0.45, 0.25), 0.4, 40), -3


def superbeam(s):
    charge = s.synth(0.6, "sine", "200:900", fx=("fade", "q", 0.5, 0.6, 0.05))
    blast = [s.synth(1.2, "sawtooth", f, fx=("lowpass", 2500)) for f in (110, 165, 220.5)]
    roar = s.noise(1.2, "pinknoise", 6, fx=("lowpass", 1500))
    body = s.mix(*[(b, 0.3, 0) for b in blast], (roar, 0.4, 0))
    body = s.fx(body, "tremolo", 9, 30, "fade", "h", 0.02, 1.2, 0.6)
    return s.fx(s.mix((charge, 0.4, 0), (body, 0.9, 0.55)), "reverb", 40, 50, 70), -2


def missile(s):
    hiss = s.noise(0.6, "pinknoise", 7, fx=("bandpass", 1800, "1q", "fade", "q", 0.02, 0.6, 0.45))
    whine = s.synth(0.6, "sine", "700:380", fx=("fade", "h", 0.02, 0.6, 0.4))
    thump = s.drum(160, 60, 0.12)
    return with_tail(s, s.mix((hiss, 0.8, 0), (whine, 0.25, 0), (thump, 0.6, 0)), 0.3, 40), -3


def cannon(s):
    boom = s.drum(150, 42, 0.4)
    crack = s.noise(0.25, "brownnoise", 8, fx=("lowpass", 1200, "fade", "l", 0, 0.25, 0.24))
    snap = s.noise(0.04, "whitenoise", 9, fx=("bandpass", 2500, "1q", "fade", "l", 0, 0.04, 0.039))
    return with_tail(s, s.mix((boom, 1.0, 0), (crack, 0.7, 0), (snap, 0.3, 0)), 0.4, 30), -1


def plasma(s):
    wob = s.synth(0.4, "sine", "620:160", fx=("tremolo", 24, 70, "fade", "h", 0.005, 0.4, 0.25))
    fizz = s.noise(0.3, "whitenoise", 10, fx=("bandpass", 1500, "2q", "fade", "l", 0, 0.3, 0.29))
    return with_tail(s, s.mix((wob, 0.7, 0), (fizz, 0.3, 0)), 0.5, 40), -3


def shield_hit(freq, seed):
    def make(s):
        ring = s.bell(freq, 0.5, 0.9)
        zap = s.noise(0.15, "whitenoise", seed, fx=("bandpass", 2800, "1.5q",
                                                     "fade", "l", 0, 0.15, 0.14))
        out = s.mix((ring, 0.7, 0), (zap, 0.3, 0))
        return with_tail(s, s.fx(out, "flanger", 0, 3, 0, 60, 2, "sine", 50, "lin"), 0.6, 50), -3
    return make


def hull_hit(freq, seed):
    def make(s):
        clank = s.noise(0.22, "whitenoise", seed, fx=("bandpass", freq, "3q",
                                                       "fade", "l", 0, 0.22, 0.21))
        metal = s.bell(freq * 0.52, 0.3, 0.5)
        thud = s.drum(110, 55, 0.15)
        return with_tail(s, s.mix((clank, 0.6, 0), (metal, 0.35, 0), (thud, 0.5, 0)), 0.7, 50), -3
    return make


def explosion(length, cutoff, seed, boom_hz, tail_reverb):
    def make(s):
        blast = s.noise(length, "brownnoise", seed,
                        fx=("lowpass", cutoff, "lowpass", cutoff,
                            "fade", "l", 0.003, length, length - 0.003))
        debris = s.noise(length * 0.6, "pinknoise", seed + 20,
                         fx=("bandpass", cutoff * 2.5, "0.7q", "tremolo", 17, 60,
                             "fade", "l", 0.01, length * 0.6, length * 0.55))
        boom = s.drum(boom_hz, 30, min(length, 1.0))
        out = s.mix((blast, 1.0, 0), (debris, 0.3, 0), (boom, 0.8, 0))
        return s.fx(out, "reverb", tail_reverb, 60, 80, "fade", 0, length + 0.4, 0.4), -1
    return make


def shield_down(s):
    fall = s.synth(1.4, "sawtooth", "900:80", fx=("lowpass", 2200, "tremolo", 14, 50,
                                                   "fade", "h", 0.01, 1.4, 0.7))
    glass = [(s.bell(hz(n), 0.8, 1.1), 0.25, t) for n, t in (("G6", 0.0), ("D6", 0.12),
                                                             ("A5", 0.24), ("E5", 0.36))]
    crackle = s.noise(1.2, "whitenoise", 11, fx=("bandpass", 3500, "1q", "tremolo", 43, 100,
                                                 "fade", "h", 0.01, 1.2, 0.9))
    out = s.mix((fall, 0.5, 0), (s.mix(*glass), 1.0, 0), (crackle, 0.25, 0.1))
    return s.fx(out, "reverb", 50, 50, 70), -2


def rumble(s):
    body = s.noise(9.0, "brownnoise", 12, fx=("lowpass", 160, "lowpass", 160, "tremolo", 0.25, 35))
    low = s.synth(9.0, "sine", 41, fx=("tremolo", 0.5, 40))
    return crossfade_loop(s, s.mix((body, 1.0, 0), (low, 0.25, 0)), 8.0, 1.0), -4


def sting(notes, drop):
    def make(s):
        parts = []
        for i, chord in enumerate(notes):
            for n in chord:
                parts.append((s.pad_voice(hz(n), 1.6 if i < len(notes) - 1 else 2.2, 2200), 0.22,
                              i * 0.35))
            parts.append((s.bell(hz(chord[-1]) * 2, 0.7, 0.6), 0.2, i * 0.35))
        parts.append((s.drum(drop, 40, 0.8), 0.6, 0))
        out = s.mix(*parts)
        return s.fx(out, "reverb", 60, 50, 90, "fade", 0, s.length(out) + 0.8, 0.8), -1
    return make


# Tracks ---------------------------------------------------------------------------------------

def crossfade_loop(s, part, length, overlap):
    """Makes a part of at least length + overlap seconds loop: its end fades into its start."""
    head = s.fx(part, "trim", 0, overlap, "fade", "t", overlap, overlap, 0)
    tail = s.fx(part, "trim", length, overlap, "fade", "t", 0, overlap, overlap)
    middle = s.fx(part, "trim", overlap, length - overlap)
    return s.join(s.mix((head, 1.0, 0), (tail, 1.0, 0)), middle)


def wrap_loop(s, part, length):
    """Folds everything after `length` seconds (a reverb tail) back onto the start."""
    body = s.fx(part, "trim", 0, length)
    tail = s.fx(part, "trim", length)
    return s.mix((body, 1.0, 0), (tail, 1.0, 0))


def ambient_1(s):
    length, overlap = 30.0, 4.0
    total = length + overlap
    drones = []
    for note, gain, trem in (("A1", 0.5, 0.07), ("E2", 0.35, 0.11), ("A2", 0.3, 0.05),
                             ("E3", 0.12, 0.13), ("B3", 0.06, 0.09)):
        voice = s.synth(total, "sine", hz(note), fx=("tremolo", trem, 45))
        drones.append((voice, gain, 0))
    wind = s.noise(total, "pinknoise", 13, fx=("lowpass", 700, "lowpass", 500,
                                               "tremolo", 0.06, 70))
    glints = []
    for i, (note, at) in enumerate((("E6", 2.0), ("B5", 7.5), ("A6", 13.0), ("F#6", 19.5),
                                    ("E6", 24.0), ("C#7", 28.5))):
        glints.append((s.bell(hz(note), 2.5, 0.5), 0.05, at))
    bed = s.mix(*drones, (wind, 0.35, 0))
    sparkle = s.fx(s.mix(*glints), "pad", 0, 4, "reverb", 90, 40, 100, "trim", 0, total)
    mixed = s.mix((bed, 1.0, 0), (sparkle, 1.0, 0))
    stereo = s.fx(mixed, "remix", "1", "1", "reverb", 50, 50, 100, 100, 0, -6)
    return crossfade_loop(s, stereo, length, overlap), -6


def music_1(s):
    beat = 1.0                       # 60 beats a minute, four to a bar
    chords = [("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
              ("C3", ["C4", "E4", "G4"]), ("G2", ["G3", "B3", "D4"]),
              ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
              ("G2", ["G3", "B3", "D4"]), ("E2", ["E3", "G#3", "B3"])]
    bar = 4 * beat
    length = bar * len(chords)
    pattern = [0, 2, 3, 4, 3, 2, 1, 2, 0, 2, 3, 5, 4, 3, 2, 1]
    step = bar / len(pattern)
    bars = []
    for i, (bass, tones) in enumerate(chords):
        pads = [(s.pad_voice(hz(n), bar + 1.2, 1300), 0.16, 0) for n in tones]
        ladder = [hz(n) * 2 for n in tones] + [hz(n) * 4 for n in tones]
        arps = [(s.pluck(ladder[index], 0.55), 0.26 if k % 4 == 0 else 0.18, k * step)
                for k, index in enumerate(pattern)]
        basses = [(s.pluck(hz(bass), 1.6), 0.55, half) for half in (0, 2 * beat)]
        arp_bus = s.fx(s.mix(*arps), "echo", 0.8, 0.6, 375, 0.3)
        bass_bus = s.fx(s.mix(*basses), "lowpass", 400)
        bars.append((s.mix(*pads, (arp_bus, 0.9, 0), (bass_bus, 0.8, 0)), 1.0, i * bar))
    mixed = s.mix(*bars)
    stereo = s.fx(mixed, "remix", "1", "1", "reverb", 55, 50, 90, 100, 0, -4, "pad", 0, 3)
    return wrap_loop(s, stereo, length), -3


EFFECTS = {
    "ui_click": ui_click,
    "ui_confirm": ui_confirm,
    "ui_error": ui_error,
    "build_done": build_done,
    "combat_alert": combat_alert,
    "fleet_launch": fleet_launch,
    "message": message,
    "reward": reward,
    "battle_start": battle_start,
    "battle_laser_1": laser(1900, 320, 0.2),
    "battle_laser_2": laser(2300, 420, 0.17),
    "battle_laser_3": laser(1600, 260, 0.23),
    "battle_beam_1": beam(180, 0.55, 30),
    "battle_beam_2": ion,
    "battle_superbeam": superbeam,
    "battle_missile": missile,
    "battle_cannon": cannon,
    "battle_plasma": plasma,
    "battle_shield_1": shield_hit(hz("D6"), 14),
    "battle_shield_2": shield_hit(hz("F6"), 15),
    "battle_hull_1": hull_hit(1400, 16),
    "battle_hull_2": hull_hit(1100, 17),
    "battle_explosion_small_1": explosion(0.6, 700, 18, 90, 20),
    "battle_explosion_small_2": explosion(0.55, 850, 19, 100, 20),
    "battle_explosion_small_3": explosion(0.65, 600, 21, 80, 25),
    "battle_explosion_mid": explosion(1.1, 500, 22, 70, 45),
    "battle_explosion_big": explosion(2.0, 380, 23, 55, 75),
    "battle_shield_down": shield_down,
    "battle_rumble": rumble,
    "battle_victory": sting([["C4", "E4", "G4"], ["F4", "A4", "C5"], ["G4", "C5", "E5"]], 90),
    "battle_defeat": sting([["A3", "C4", "E4"], ["F3", "Ab3", "C4"], ["D3", "F3", "A3"]], 70),
}

TRACKS = {"ambient_1": ambient_1, "music_1": music_1}


# Item openings: the crate's thump, its lid's click, then a chime in the kind's own notes.
def item_open(notes, glitter_hz):
    def make(s):
        thump = s.drum(150, 55, 0.35)
        click = s.noise(0.06, "whitenoise", 31, fx=("highpass", 2500, "fade", 0, 0.06, 0.04))
        parts = [(thump, 0.8, 0), (click, 0.35, 0.42)]
        parts += [(s.bell(hz(n), 0.6, 1.1), 0.32, 0.5 + i * 0.07) for i, n in enumerate(notes)]
        glitter = s.noise(0.7, "whitenoise", 32, fx=("highpass", glitter_hz, "tremolo", 18, 80,
                                                     "fade", "h", 0.05, 0.7, 0.5))
        parts.append((glitter, 0.1, 0.55))
        return s.fx(s.mix(*parts), "reverb", 50, 40, 50, "fade", 0, 1.8, 0.5), -4
    return make


ITEM_SOUNDS = {
    "fx_item_resource_pack": item_open(["C6", "E6", "G6", "C7"], 6000),
    "fx_item_storage_refill": item_open(["D6", "F#6", "A6", "D7"], 5000),
    "fx_item_build_boost": item_open(["E6", "A6", "B6", "E7"], 7000),
    "fx_item_research_boost": item_open(["F6", "A6", "C7", "F7"], 7500),
    "fx_item_fleet_gift": item_open(["G5", "D6", "G6", "B6"], 5500),
    "fx_item_peace_shield": item_open(["A5", "E6", "A6", "C#7"], 4500),
    "fx_item_premium_time": item_open(["B5", "D#6", "F#6", "B6"], 8000),
    "fx_item_feature_unlock": item_open(["C6", "G6", "C7", "E7"], 8000),
}


def main():
    need_debs("sox", "libsox-fmt-mp3")
    only = set(sys.argv[1:])
    scratch = tempfile.mkdtemp(prefix="orbanel-sfx-")
    try:
        studio = Studio(scratch)
        for name, make in list(EFFECTS.items()) + list(TRACKS.items()) + list(ITEM_SOUNDS.items()):
            if only and name not in only:
                continue
            part, peak = make(studio)
            encode(studio, part, name, peak, TRACK_KBPS if name in TRACKS else EFFECT_KBPS,
                   "fx" if name in ITEM_SOUNDS else "sfx")
            for leftover in Path(scratch).glob("*.wav"):
                leftover.unlink()
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
