"""Makes the demo's music and sound effects from the notes written in this folder.

    python3 content/sounds/render.py [NAME...]

Each *.notes file is a piece of music (into content/music/NAME.ogg, encoded with Debian's
oggenc from vorbis-tools, its loop written as LOOPSTART and LOOPLENGTH) or, effects.notes,
the sound effects (into content/sound/NAME.wav). Plain Python 3 and oggenc, nothing else;
the files it makes are kept in the repository, so building the game needs neither.

The notes: see README.md beside this file.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import synth  # noqa: E402

CONTENT = os.path.join(HERE, "..")
NAMES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


class NotesError(Exception):
    pass


def frequency(name):
    """C4, F#5, Bb3, ... as Hz (A4 440)."""
    letter = name[0].upper()
    if letter not in NAMES:
        raise NotesError("no note " + name)
    rest = name[1:]
    semis = NAMES[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        raise NotesError("no note " + name)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def duration(text, beat_seconds):
    """A length in beats (2, 1/2, 1.5) or in seconds (0.05s), as seconds."""
    if text.endswith("s"):
        return float(text[:-1])
    if "/" in text:
        top, bottom = text.split("/", 1)
        return float(top) / float(bottom) * beat_seconds
    return float(text) * beat_seconds


class Voice:
    def __init__(self, words, line):
        if len(words) < 3:
            raise NotesError("line %d: a voice needs a name and an instrument" % line)
        self.name = words[1]
        self.instrument = words[2]
        if self.instrument not in synth.INSTRUMENTS:
            raise NotesError("line %d: no instrument %s" % (line, self.instrument))
        self.gain = 0.5
        self.pan = 0.0
        options = words[3:]
        for i in range(0, len(options) - 1, 2):
            if options[i] == "gain":
                self.gain = float(options[i + 1])
            elif options[i] == "pan":
                self.pan = float(options[i + 1])
            else:
                raise NotesError("line %d: unknown voice setting %s" % (line, options[i]))
        self.tokens = []  # (token, line)


class Piece:
    def __init__(self, name):
        self.name = name
        self.kind = "music"
        self.rate = 48000
        self.tempo = 100.0
        self.intro = 0
        self.loop = 0
        self.peak = -7.0
        self.echo = None
        self.voices = []

    @property
    def beat(self):
        return 60.0 / self.tempo


def read_notes(path):
    """The pieces a .notes file holds."""
    pieces = []
    piece = None
    voice = None
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        # A word that begins with # begins a comment (F#4 is a note).
        words = []
        for word in raw.split():
            if word.startswith("#"):
                break
            words.append(word)
        line = " ".join(words)
        if not raw.strip():
            voice = None
            continue
        if not words:
            continue
        key = words[0]
        if key in ("piece", "effect"):
            piece = Piece(words[1])
            piece.kind = "music" if key == "piece" else "effect"
            if piece.kind == "effect":
                piece.rate, piece.tempo, piece.peak = 22050, 60.0, -3.0
            pieces.append(piece)
            voice = None
            continue
        if piece is None:
            raise NotesError("%s:%d: a piece or an effect comes first" % (path, number))
        if key == "voice":
            voice = Voice(words, number)
            piece.voices.append(voice)
        elif voice is not None:
            voice.tokens += [(w, number) for w in words]
        elif key in ("tempo", "rate", "intro", "loop", "peak") and len(words) == 2:
            value = float(words[1])
            setattr(piece, key, int(value) if key in ("rate", "intro", "loop") else value)
        elif key == "echo" and len(words) == 4:
            piece.echo = tuple(float(w) for w in words[1:])
        else:
            raise NotesError("%s:%d: cannot read: %s" % (path, number, line))
    return pieces


def events(piece, voice):
    """The voice's notes as (start seconds, seconds held, [(f0, f1)...]); bars checked."""
    at = 0.0
    length_text = "1"
    out = []
    for token, line in voice.tokens:
        if token == "|":
            # A bar line stands where a bar ends (a long note may have held over several).
            beats = at / piece.beat
            if piece.kind == "music" and abs(beats / 4.0 - round(beats / 4.0)) > 1e-6:
                raise NotesError("%s, voice %s, line %d: a bar line %g beats into a bar" %
                                 (piece.name, voice.name, line, beats % 4.0))
            continue
        if "/" in token:
            pitch, length_text = token.split("/", 1)
        else:
            pitch = token
        seconds = duration(length_text, piece.beat)
        if pitch != "r":
            notes = []
            for part in pitch.split("+"):
                ends = part.split(">")
                notes.append((frequency(ends[0]), frequency(ends[-1])))
            out.append((at, seconds, notes))
        at += seconds
    if piece.kind == "music":
        want = (piece.intro + piece.loop) * 4 * piece.beat
        if abs(at - want) > 1e-6:
            raise NotesError("%s, voice %s: %g beats, not %g" %
                             (piece.name, voice.name, at / piece.beat, want / piece.beat))
    return out


def render(piece):
    """The piece as left and right lists of floats, its loop made whole."""
    rate = piece.rate
    if piece.kind == "music":
        intro = int(round(piece.intro * 4 * piece.beat * rate))
        loop = int(round(piece.loop * 4 * piece.beat * rate))
        length = intro + loop
    else:
        length = 0
        for voice in piece.voices:
            for start, seconds, _ in events(piece, voice):
                length = max(length, int((start + seconds) * rate))
    tail = 4 * rate
    left = [0.0] * (length + tail)
    right = [0.0] * (length + tail)
    for voice in piece.voices:
        make = synth.INSTRUMENTS[voice.instrument]
        rng = synth.make_rng(piece.name + "/" + voice.name)
        lg = voice.gain * math.cos((voice.pan + 1.0) * math.pi / 4.0) * math.sqrt(2.0)
        rg = voice.gain * math.sin((voice.pan + 1.0) * math.pi / 4.0) * math.sqrt(2.0)
        for start, seconds, notes in events(piece, voice):
            first = int(round(start * rate))
            held = max(1, int(round(seconds * rate)))
            for f0, f1 in notes:
                samples = synth.tapered(make(f0, f1, held, rate, rng), rate)
                top = min(len(samples), len(left) - first)
                for i in range(top):
                    left[first + i] += samples[i] * lg
                    right[first + i] += samples[i] * rg
    if piece.echo:
        delay, feedback, mix = piece.echo
        d = int(delay * rate)
        el = [0.0] * len(left)
        er = [0.0] * len(left)
        for i in range(d, len(left)):
            el[i] = left[i - d] + feedback * er[i - d]
            er[i] = right[i - d] + feedback * el[i - d]
        left = [x + mix * e for x, e in zip(left, el)]
        right = [x + mix * e for x, e in zip(right, er)]
    if piece.kind == "music":
        # What rings past the loop's end goes on at its start, where the loop goes on: the
        # same as the piece played round and round.
        for i in range(length, len(left)):
            at = intro + (i - length) % loop
            left[at] += left[i]
            right[at] += right[i]
        left, right = left[:length], right[:length]
    else:
        # An effect ends where the last of it has faded 54 dB below its peak, its last
        # 20 ms faded out.
        quiet = 0.002 * max(max(abs(x) for x in left), max(abs(x) for x in right))
        end = len(left)
        while end > 1 and abs(left[end - 1]) < quiet and abs(right[end - 1]) < quiet:
            end -= 1
        left, right = synth.tapered(left[:end], rate / 2.5), synth.tapered(right[:end], rate / 2.5)
    peak = max(max(abs(x) for x in left), max(abs(x) for x in right))
    scale = 10.0 ** (piece.peak / 20.0) / peak
    return [x * scale for x in left], [x * scale for x in right]


def to_pcm(samples):
    return [max(-32768, min(32767, int(round(x * 32767.0)))) for x in samples]


def write_wav(path, rate, channels):
    frames = len(channels[0])
    pcm = [to_pcm(c) for c in channels]
    data = bytearray()
    for i in range(frames):
        for c in pcm:
            data += struct.pack("<h", c[i])
    with wave.open(path, "wb") as out:
        out.setnchannels(len(channels))
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(data))


def make(piece):
    left, right = render(piece)
    if piece.kind == "effect":
        mono = [(a + b) * 0.5 for a, b in zip(left, right)]
        target = os.path.join(CONTENT, "sound", piece.name + ".wav")
        write_wav(target, piece.rate, [mono])
        print("%s: %.3f s" % (os.path.relpath(target), len(mono) / piece.rate))
        return
    target = os.path.join(CONTENT, "music", piece.name + ".ogg")
    intro = int(round(piece.intro * 4 * piece.beat * piece.rate))
    with tempfile.TemporaryDirectory() as scratch:
        raw = os.path.join(scratch, piece.name + ".wav")
        write_wav(raw, piece.rate, [left, right])
        # A fixed stream serial number, so that the same notes make the same file.
        serial = sum(ord(c) for c in piece.name) + 1000
        subprocess.run(["oggenc", "-Q", "-q", "3", "-s", str(serial),
                        "-c", "TITLE=" + piece.name,
                        "-c", "LOOPSTART=%d" % intro,
                        "-c", "LOOPLENGTH=%d" % (len(left) - intro),
                        "-o", target, raw], check=True)
    print("%s: %.2f s, loop from %d for %d frames" %
          (os.path.relpath(target), len(left) / piece.rate, intro, len(left) - intro))


def main(names):
    os.makedirs(os.path.join(CONTENT, "music"), exist_ok=True)
    os.makedirs(os.path.join(CONTENT, "sound"), exist_ok=True)
    for file in sorted(os.listdir(HERE)):
        if not file.endswith(".notes"):
            continue
        for piece in read_notes(os.path.join(HERE, file)):
            if not names or piece.name in names:
                make(piece)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except NotesError as error:
        sys.exit("render.py: %s" % error)
