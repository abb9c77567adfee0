"""Draws a WAV file's waveform as a PNG picture, to look at what cannot be heard.

    python3 content/sounds/waveform.py FILE.wav PICTURE.png [FIRST LAST]

Each channel is a band: for each column the lowest and highest sample of its frames
(FIRST to LAST, all of them when not given); full scale is the band's edge, and a red line
marks a frame at full scale (clipped). Decode Ogg music first: oggdec -o FILE.wav FILE.ogg.
"""
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

import png  # noqa: E402

WIDTH = 1000
BAND = 120


def main(args):
    if len(args) not in (2, 4):
        sys.exit(__doc__)
    with wave.open(args[0]) as source:
        channels = source.getnchannels()
        frames = source.getnframes()
        if source.getsampwidth() != 2:
            sys.exit("waveform.py: 16-bit files only")
        data = struct.unpack("<%dh" % (frames * channels), source.readframes(frames))
    first, last = (int(args[2]), int(args[3])) if len(args) == 4 else (0, frames)
    last = min(last, frames)
    height = BAND * channels
    rows = [[(16, 16, 24, 255)] * WIDTH for _ in range(height)]
    span = max(1, last - first)
    for c in range(channels):
        middle = c * BAND + BAND // 2
        for x in range(WIDTH):
            rows[middle][x] = (70, 70, 90, 255)
            a = first + x * span // WIDTH
            b = max(a + 1, first + (x + 1) * span // WIDTH)
            values = data[a * channels + c:b * channels:channels]
            if not values:
                continue
            low, high = min(values), max(values)
            clipped = low <= -32768 or high >= 32767
            top = middle - high * (BAND // 2 - 1) // 32768
            bottom = middle - low * (BAND // 2 - 1) // 32768
            for y in range(top, bottom + 1):
                rows[y][x] = (230, 60, 60, 255) if clipped else (120, 200, 255, 255)
    png.write_rgba(args[1], WIDTH, height, rows)


if __name__ == "__main__":
    main(sys.argv[1:])
