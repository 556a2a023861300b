#!/usr/bin/env python3
"""Compares two 32-bit float WAV renders sample by sample.

Passes when both hold the same rate, channel count and length and every sample pair differs
by at most what float rounding explains (a relative 1e-4 of full scale). Prints the largest
difference either way; exits 1 on a mismatch.
"""
import struct
import sys

TOLERANCE = 1e-4


def read_float_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
        elif tag == b"data":
            samples = body
        at += 8 + size + (size & 1)
    if fmt is None or samples is None:
        sys.exit(f"{path}: no fmt or data chunk")
    code, channels, rate, _, _, bits = fmt
    # WAVE_FORMAT_IEEE_FLOAT, or WAVE_FORMAT_EXTENSIBLE carrying it.
    if code not in (3, 0xFFFE) or bits != 32:
        sys.exit(f"{path}: not 32-bit float samples (format {code}, {bits} bits)")
    count = len(samples) // 4
    return rate, channels, struct.unpack(f"<{count}f", samples[:count * 4])


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compare_wavs.py A.wav B.wav")
    a_rate, a_channels, a = read_float_wav(sys.argv[1])
    b_rate, b_channels, b = read_float_wav(sys.argv[2])
    if (a_rate, a_channels, len(a)) != (b_rate, b_channels, len(b)):
        print(f"differ in shape: {a_rate} Hz x{a_channels} {len(a)} samples "
              f"against {b_rate} Hz x{b_channels} {len(b)} samples")
        return 1
    worst, where = 0.0, 0
    for i, (x, y) in enumerate(zip(a, b)):
        d = abs(x - y)
        if d != d:  # NaN
            print(f"sample {i} is not a number")
            return 1
        if d > worst:
            worst, where = d, i
    peak = max((abs(x) for x in a), default=0.0)
    print(f"{len(a)} samples at {a_rate} Hz, peak {peak:.4f}; "
          f"largest difference {worst:.3g} at sample {where}")
    if worst > TOLERANCE:
        print(f"the renders differ by more than {TOLERANCE}")
        return 1
    print("the renders match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
