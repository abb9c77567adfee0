"""The instruments of the demo's music and effects: each makes the samples of one note.

A note is made as a list of floats (about -1..1) at the piece's rate: `length` samples of
the note held, then as many more as its release rings. Everything here is plain Python
(no packages), and every noise comes from a generator seeded by the piece, so a piece is
made the same each time.
"""
import math
import random

TAU = 2.0 * math.pi


def envelope(n, held, rate, attack, decay, sustain, release):
    """Attack, decay to `sustain`, held until `held`, then a release to nothing."""
    out = [0.0] * n
    a = max(1, int(attack * rate))
    d = max(1, int(decay * rate))
    r = max(1, int(release * rate))
    level = 0.0
    for i in range(n):
        if i < held:
            if i < a:
                level = i / a
            elif i < a + d:
                level = 1.0 - (1.0 - sustain) * (i - a) / d
            else:
                level = sustain
            out[i] = level
        else:
            k = i - held
            out[i] = level * (1.0 - k / r) if k < r else 0.0
    return out


def lowpass(samples, rate, cutoff):
    """A one-pole low-pass filter."""
    k = 1.0 - math.exp(-TAU * cutoff / rate)
    y = 0.0
    out = samples[:]
    for i, x in enumerate(samples):
        y += k * (x - y)
        out[i] = y
    return out


def glide(f0, f1, n):
    """The frequency at each sample, sliding from f0 to f1 (in pitch) over n samples."""
    if f1 == f0 or n <= 1:
        return None
    ratio = math.log(f1 / f0)
    return [f0 * math.exp(ratio * i / (n - 1)) for i in range(n)]


def _blep(t, dt):
    # The band-limited step's correction near a jump, so that the edges do not alias.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def pulse(f0, f1, length, rate, rng, duty=0.25, attack=0.006, decay=0.09, sustain=0.55,
          release=0.07, vibrato=0.003, cutoff=3200.0):
    """The lead: a pulse wave, a touch of vibrato once the note has sounded a while."""
    n = length + int(release * rate) + 1
    env = envelope(n, length, rate, attack, decay, sustain, release)
    freqs = glide(f0, f1, length)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        f = freqs[min(i, length - 1)] if freqs else f0
        t = i / rate
        if t > 0.15:
            f *= 1.0 + vibrato * math.sin(TAU * 5.2 * t)
        dt = f / rate
        naive = 1.0 if phase < duty else -1.0
        second = phase - duty
        if second < 0.0:
            second += 1.0
        y = naive + _blep(phase, dt) - _blep(second, dt)
        out[i] = (y + (1.0 - 2.0 * duty)) * env[i]
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
    return lowpass(out, rate, cutoff)


def triangle(f0, f1, length, rate, rng, attack=0.004, decay=0.2, sustain=0.85, release=0.05):
    """The bass."""
    n = length + int(release * rate) + 1
    env = envelope(n, length, rate, attack, decay, sustain, release)
    out = [0.0] * n
    phase = 0.0
    dt = f0 / rate
    for i in range(n):
        out[i] = (4.0 * abs(phase - 0.5) - 1.0) * env[i]
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
    return out


def pluck(f0, f1, length, rate, rng, damping=0.996, release=0.12):
    """A plucked string (Karplus and Strong): a burst of noise through a delay line."""
    period = max(2, int(round(rate / f0)))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    # A softer pluck: the burst smoothed once.
    line = [(line[i] + line[i - 1]) * 0.5 for i in range(period)]
    n = length + int(release * rate) + 1
    env = envelope(n, length, rate, 0.001, 0.001, 1.0, release)
    out = [0.0] * n
    at = 0
    for i in range(n):
        nxt = (at + 1) % period
        value = line[at]
        line[at] = damping * 0.5 * (value + line[nxt])
        out[i] = value * env[i]
        at = nxt
    return out


def pad(f0, f1, length, rate, rng, attack=0.35, release=0.7, cutoff=1400.0):
    """Soft chords: three saws a little apart in pitch, slow to come and go."""
    n = length + int(release * rate) + 1
    env = envelope(n, length, rate, attack, 0.01, 1.0, release)
    out = [0.0] * n
    for cents in (-7.0, 0.0, 6.0):
        f = f0 * 2.0 ** (cents / 1200.0)
        dt = f / rate
        phase = rng.random()
        for i in range(n):
            out[i] += (2.0 * phase - 1.0 - _blep(phase, dt)) / 3.0
            phase += dt
            if phase >= 1.0:
                phase -= 1.0
    out = [x * e for x, e in zip(out, env)]
    return lowpass(lowpass(out, rate, cutoff), rate, cutoff)


def bell(f0, f1, length, rate, rng, ring=1.1):
    """A small bell: one sine bending another, brightest at the strike."""
    # Rung out until it is 60 dB down.
    n = length + int(ring * 3.2 * rate)
    out = [0.0] * n
    for i in range(n):
        t = i / rate
        index = 2.2 * math.exp(-t / 0.25)
        out[i] = math.sin(TAU * f0 * t + index * math.sin(TAU * 1.41 * f0 * t)) * \
            math.exp(-t / (ring * 0.45)) * min(1.0, i / (0.002 * rate))
    return out


def waves(f0, f1, length, rate, rng):
    """The sea: noise swelling in and out over the note, darker as it ebbs."""
    n = length + int(0.5 * rate)
    out = [0.0] * n
    y1 = y2 = 0.0
    for i in range(n):
        s = min(1.0, i / length) if length else 1.0
        swell = math.sin(math.pi * s) ** 2 if i < length else 0.0
        k = 1.0 - math.exp(-TAU * (250.0 + 900.0 * swell) / rate)
        y1 += k * (rng.uniform(-1.0, 1.0) - y1)
        y2 += k * (y1 - y2)
        out[i] = y2 * swell * 3.0
    return out


def hat(f0, f1, length, rate, rng):
    n = int(0.09 * rate)
    out = [0.0] * n
    y = 0.0
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        y += 0.5 * (x - y)
        out[i] = (x - y) * math.exp(-i / (0.012 * rate))
    return out


def kick(f0, f1, length, rate, rng):
    n = int(0.6 * rate)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / rate
        phase += TAU * (48.0 + 80.0 * math.exp(-t / 0.03)) / rate
        out[i] = math.sin(phase) * math.exp(-t / 0.09)
    return out


def snare(f0, f1, length, rate, rng):
    n = int(0.3 * rate)
    out = [0.0] * n
    for i in range(n):
        t = i / rate
        out[i] = (0.7 * rng.uniform(-1.0, 1.0) * math.exp(-t / 0.045) +
                  0.5 * math.sin(TAU * 185.0 * t) * math.exp(-t / 0.03))
    return lowpass(out, rate, 6000.0)


def click(f0, f1, length, rate, rng):
    """The hand's tick: a short high ping with a click at its start."""
    n = int(0.035 * rate)
    out = [0.0] * n
    for i in range(n):
        t = i / rate
        out[i] = math.sin(TAU * f0 * t) * math.exp(-t / 0.008)
        if i < 0.0015 * rate:
            out[i] += 0.4 * rng.uniform(-1.0, 1.0)
    return out


def whoosh(f0, f1, length, rate, rng):
    """Air moving through a door: noise brightening as it swells, then fading."""
    n = length
    out = [0.0] * n
    y = 0.0
    for i in range(n):
        s = i / n
        k = 1.0 - math.exp(-TAU * (300.0 + 2500.0 * s) / rate)
        y += k * (rng.uniform(-1.0, 1.0) - y)
        out[i] = y * math.sin(math.pi * s) ** 1.5 * 1.6
    return out


def thud(f0, f1, length, rate, rng):
    """A door shut: a low knock."""
    n = int(0.5 * rate)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / rate
        phase += TAU * (f0 * (1.0 + 0.6 * math.exp(-t / 0.02))) / rate
        out[i] = math.sin(phase) * math.exp(-t / 0.07) + \
            (0.3 * rng.uniform(-1.0, 1.0) * math.exp(-t / 0.004))
    return lowpass(out, rate, 1800.0)


def creak(f0, f1, length, rate, rng):
    """An old lid's hinge: a saw that sticks and slips as its pitch falls."""
    n = length
    freqs = glide(f0, f1, n)
    out = [0.0] * n
    phase = 0.0
    stick = 0.0
    for i in range(n):
        f = freqs[i] if freqs else f0
        if i % max(1, int(rate / 40.0)) == 0:
            stick = rng.uniform(0.3, 1.0)
        phase += f / rate
        if phase >= 1.0:
            phase -= 1.0
        s = i / n
        out[i] = (2.0 * phase - 1.0) * stick * math.sin(math.pi * s) ** 0.5
    return lowpass(lowpass(out, rate, 2200.0), rate, 2200.0)


def voice(f0, f1, length, rate, rng):
    """A voice's syllable ("ha", "uh"): a pulse through a ringing filter near 700 Hz."""
    n = length + int(0.03 * rate)
    env = envelope(n, length, rate, 0.012, 0.04, 0.8, 0.03)
    freqs = glide(f0, f1, length)
    raw = [0.0] * n
    phase = 0.0
    for i in range(n):
        f = freqs[min(i, length - 1)] if freqs else f0
        dt = f / rate
        naive = 1.0 if phase < 0.35 else -1.0
        second = phase - 0.35
        if second < 0.0:
            second += 1.0
        raw[i] = (naive + _blep(phase, dt) - _blep(second, dt) + 0.3) * env[i]
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
    # A two-pole resonance for the vowel, and some breath.
    out = [0.0] * n
    r = math.exp(-TAU * 140.0 / rate)
    c = 2.0 * r * math.cos(TAU * 720.0 / rate)
    y1 = y2 = 0.0
    for i in range(n):
        y = raw[i] * (1.0 - r) + c * y1 - r * r * y2
        y2, y1 = y1, y
        out[i] = y * 2.5 + 0.05 * rng.uniform(-1.0, 1.0) * env[i]
    return lowpass(out, rate, 3500.0)


def tapered(samples, rate):
    """The last 8 ms faded out, so that no note ends on a step."""
    n = min(len(samples), int(0.008 * rate))
    out = samples[:]
    for k in range(n):
        out[len(out) - n + k] *= (n - k) / n
    return out


INSTRUMENTS = {
    "pulse": pulse, "triangle": triangle, "pluck": pluck, "pad": pad, "bell": bell,
    "waves": waves, "hat": hat, "kick": kick, "snare": snare, "click": click,
    "whoosh": whoosh, "thud": thud, "creak": creak, "voice": voice,
}


def make_rng(name):
    return random.Random(sum(ord(c) * (i + 1) for i, c in enumerate(name)))
