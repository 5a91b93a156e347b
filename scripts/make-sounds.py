#!/usr/bin/env python3
"""Makes the short sounds of examples/assets/Sounds: one per format the library plays.

WAV and AIFF are written here; FLAC and Ogg Vorbis are encoded from a WAV with
gst-launch-1.0 (gstreamer1.0-tools, -plugins-good, -plugins-base).
Run from anywhere: python3 scripts/make-sounds.py
"""
import math
import os
import struct
import subprocess
import tempfile

RATE = 16000
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "assets", "Sounds")


def tone(frequencies, seconds, amplitude=9000):
    """Mono 16-bit samples of the summed sines, faded in and out to avoid clicks."""
    count = int(RATE * seconds)
    fade = RATE // 100
    samples = []
    for i in range(count):
        value = sum(math.sin(2 * math.pi * f * i / RATE) for f in frequencies) / len(frequencies)
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        samples.append(int(round(amplitude * value * envelope)))
    return samples


def write_wav(path, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


def extended80(value):
    """The IEEE 754 80-bit extended float that AIFF uses for its sample rate."""
    exponent = int(math.floor(math.log2(value)))
    mantissa = int(value * (1 << (63 - exponent)))
    return struct.pack(">HQ", exponent + 16383, mantissa)


def write_aiff(path, samples):
    data = struct.pack(">%dh" % len(samples), *samples)
    comm = b"COMM" + struct.pack(">IhIh", 18, 1, len(samples), 16) + extended80(RATE)
    ssnd = b"SSND" + struct.pack(">III", 8 + len(data), 0, 0) + data
    body = b"AIFF" + comm + ssnd
    with open(path, "wb") as f:
        f.write(b"FORM" + struct.pack(">I", len(body)) + body)


def encode(samples, path, encoder):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "source.wav")
        write_wav(wav, samples)
        pipeline = ["filesrc", "location=" + wav, "!", "wavparse", "!", "audioconvert", "!"]
        pipeline += encoder + ["!", "filesink", "location=" + path]
        subprocess.run(["gst-launch-1.0", "-q"] + pipeline, check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_wav(os.path.join(OUT, "beep.wav"), tone([880], 0.3))
    write_aiff(os.path.join(OUT, "boop.aiff"), tone([440], 0.3))
    encode(tone([660, 990], 0.4), os.path.join(OUT, "chime.flac"), ["flacenc"])
    encode(tone([220, 330], 0.4), os.path.join(OUT, "hum.ogg"), ["vorbisenc", "!", "oggmux"])


if __name__ == "__main__":
    main()
