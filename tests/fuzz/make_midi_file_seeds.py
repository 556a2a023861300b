#!/usr/bin/env python3
"""Writes the MIDI file reader's fuzzing seeds into corpus/midi_file/ beside this script:
small files of our own that reach every part of the reader (format 0 and 1, running status,
tempo and time signature changes, system-exclusive events, an unknown chunk)."""

import pathlib
import struct


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def chunk(kind, body):
    return kind + struct.pack(">I", len(body)) + body


def midi_file(fmt, division, tracks, extra_chunks=b""):
    header = chunk(b"MThd", struct.pack(">HHH", fmt, len(tracks), division))
    return header + extra_chunks + b"".join(chunk(b"MTrk", t) for t in tracks)


END = b"\x00\xff\x2f\x00"

SEEDS = {
    # One track: tempo, a note on and off by running status, a bend, a program change.
    "format0_running_status.mid": midi_file(0, 96, [
        b"\x00\xff\x51\x03\x07\xa1\x20"
        b"\x00\x90\x3c\x64" + vlq(96) + b"\x3c\x00"
        b"\x00\xe0\x00\x50\x00\xc0\x05" + END]),
    # A tempo track with a signature and a tempo change, and two tracks of notes.
    "format1_tempo_map.mid": midi_file(1, 480, [
        b"\x00\xff\x58\x04\x03\x02\x18\x08\x00\xff\x51\x03\x07\xa1\x20"
        + vlq(960) + b"\xff\x51\x03\x0f\x42\x40" + END,
        b"\x00\x90\x40\x64" + vlq(480) + b"\x80\x40\x40\x00\xb0\x01\x7f" + END,
        vlq(720) + b"\xa0\x40\x20\x00\xd0\x30" + END]),
    # System-exclusive events whole, escaped and in packets.
    "sysex.mid": midi_file(0, 96, [
        b"\x00\xf0\x05\x7e\x7f\x09\x01\xf7\x00\xf7\x02\xf3\x01"
        b"\x00\xf0\x02\x43\x12\x10\xf7\x02\x00\xf7\x00\x90\x40\x64" + END]),
    # A chunk of another kind before the track, and a text event.
    "unknown_chunk.mid": midi_file(0, 96, [
        b"\x00\xff\x01\x05hello\x00\x90\x40\x64" + vlq(200000) + b"\x80\x40\x00" + END],
        extra_chunks=chunk(b"XFIH", b"\x01\x02\x03")),
}


def main():
    folder = pathlib.Path(__file__).resolve().parent / "corpus" / "midi_file"
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
