#!/usr/bin/env python3
"""Writes the process target's fuzzing seeds into corpus/process/ beside this script: short
musical runs (notes held across many calls while knobs move between them, at each rate and
several call sizes), one run of a faulty host's blocks and one whose lost note-offs take the
note tracker past its reserved room. None of them moves an envelope:
what the fuzzer finds there it finds by itself.

process_fuzz.cpp reads its input through libFuzzer's FuzzedDataProvider, which takes numbers
from the end of the input (the first read is the last byte; a number of several bytes is read
most significant first) and raw bytes from the front. Input keeps the two apart and joins them
in that order. The reads here follow process_fuzz.cpp's one for one."""

import math
import pathlib
import struct

RATES = [44100, 48000, 88200, 96000]

# Parameter tags: index << 16 | module id.
FILTER_CUTOFF, FILTER_RESONANCE = 0x00006, 0x10006
AMP_VOLUME, AMP_PAN = 0x00008, 0x10008
OSC1_PITCH, OSC1_WAVE, OSC2_PITCH = 0x10001, 0x30001, 0x10002
LFO1_RATE = 0x00007
DELAY_MIX, DELAY_FEEDBACK, DELAY_ACTIVE = 0x00025, 0x10025, 0x20025
DISTORTION_AMOUNT, DISTORTION_ACTIVE = 0x00024, 0x20024
SLOT1_DEPTH, SLOT1_ACTIVE = 0x00017, 0x30017

PLAY, NOTE_ON, NOTE_OFF, POINT, HOST_FAULT = range(5)
FAULT_EVENT, FAULT_POINT, FAULT_EMPTY_CALL, FAULT_TRANSPORT = range(4)
NOTE_ON_EVENT, NOTE_EXPRESSION_VALUE_EVENT = 0, 4
EVENT_PAYLOAD = 24  # sizeof(Event) - offsetof(Event, noteOn) on x86_64


class Input:
    def __init__(self, rate, call_size, tempo, automated, transport=True):
        """automated: the tags whose modules the session automates (their lanes)."""
        self.front = bytearray()
        self.reads = bytearray()
        self.call_size = call_size
        self.held = 0
        self.integral(0, 3, RATES.index(rate))
        if call_size in (16, 32, 64, 128, 256, 512):
            self.boolean(True)
            self.integral(0, 5, call_size.bit_length() - 5)
        else:
            self.boolean(False)
            self.integral(1, 512, call_size)
        self.integral(20, 300, tempo)
        self.boolean(transport)
        self.lanes = []
        for tag in automated:
            if tag & 0xFFFF not in self.lanes:
                self.lanes.append(tag & 0xFFFF)
        self.integral(1, 4, len(self.lanes))
        for module in self.lanes:
            self.integral(0, 255, module)

    # FuzzedDataProvider's reads.
    def integral(self, low, high, value):
        assert low <= value <= high
        count = ((high - low).bit_length() + 7) // 8
        self.reads += (value - low).to_bytes(count, "big") if count else b""

    def boolean(self, value):
        self.integral(0, 255, int(value))

    def probability32(self, p):
        self.integral(0, 2**32 - 1, round(p * (2**32 - 1)))

    def probability64(self, p):
        self.integral(0, 2**64 - 1, round(p * (2**64 - 1)))

    def float_in_range(self, low, high, value):
        self.probability64((value - low) / (high - low))

    def offset(self, at):
        self.integral(0, self.call_size - 1, at)

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.reads))

    # The steps.
    def play(self, calls):
        while calls > 0:
            self.integral(0, 4, PLAY)
            self.integral(1, 32, min(calls, 32))
            calls -= 32

    def note_on(self, pitch, velocity=100, channel=0, at=0):
        self.integral(0, 4, NOTE_ON)
        self.offset(at)
        self.integral(0, 127, pitch)
        self.integral(1, 127, velocity)
        self.integral(0, 15, channel)
        self.held += 1

    def note_off(self, index=0, at=0):
        """Lets go the held note at index, in the order the notes were pressed."""
        self.integral(0, 4, NOTE_OFF)
        self.integral(0, self.held - 1, index)
        self.offset(at)
        self.held -= 1

    def point(self, tag, value, at=0):
        self.integral(0, 4, POINT)
        self.integral(0, len(self.lanes) - 1, self.lanes.index(tag & 0xFFFF))
        self.integral(0, 255, tag >> 16)
        self.offset(at)
        self.probability32(value)

    def fault_event(self, type, payload, at=0):
        self.integral(0, 4, HOST_FAULT)
        self.integral(0, 3, FAULT_EVENT)
        self.boolean(True)  # bus 0
        self.integral(-2, self.call_size + 2, at)
        self.boolean(True)  # ppqPosition 0
        self.probability64(0.0)
        self.integral(0, 0xFFFF, 0)  # flags
        self.integral(0, 8, type)
        self.front += payload.ljust(EVENT_PAYLOAD, b"\0")
        if type == NOTE_ON_EVENT:
            self.held += 1

    def fault_point(self, tag, values):
        """values: (offset, value) pairs, value any float (NaN and infinities too)."""
        self.integral(0, 4, HOST_FAULT)
        self.integral(0, 3, FAULT_POINT)
        self.integral(0, 2**32 - 1, tag)
        self.integral(1, 3, len(values))
        for at, value in values:
            self.integral(-1, self.call_size + 1, at)
            if math.isnan(value):
                self.integral(0, 7, 0)
            elif math.isinf(value):
                self.integral(0, 7, 1)
                self.boolean(value > 0)
            elif 0.0 <= value <= 1.0:
                self.integral(0, 7, 3)
                self.probability64(value)
            else:
                self.integral(0, 7, 2)
                self.integral(0, 2**64 - 1, int.from_bytes(struct.pack(">d", value), "big"))

    def fault_empty_call(self, samples=0):
        self.integral(0, 4, HOST_FAULT)
        self.integral(0, 3, FAULT_EMPTY_CALL)
        self.integral(-1, 0, samples)

    def fault_transport(self, tempo, position):
        self.integral(0, 4, HOST_FAULT)
        self.integral(0, 3, FAULT_TRANSPORT)
        self.float_in_range(-10.0, 1000.0, tempo)
        self.float_in_range(-100.0, 1e6, position)


def held_note_filter_sweep():
    # One note held for 96 calls of 32 samples while the cutoff opens and the resonance rises.
    run = Input(48000, 32, 120, [FILTER_CUTOFF])
    run.note_on(60, 100, at=10)
    for step in range(12):
        run.point(FILTER_CUTOFF, 0.2 + 0.05 * step)
        if step % 3 == 0:
            run.point(FILTER_RESONANCE, 0.1 + 0.05 * step, at=16)
        run.play(8)
    run.note_off()
    run.play(16)
    return run


def chord_with_lfo_and_delay():
    # A chord at 44.1 kHz in calls of 128: the LFO speeds up, the delay comes in, one note
    # is let go early.
    run = Input(44100, 128, 96, [DELAY_MIX, LFO1_RATE, AMP_VOLUME])
    run.point(DELAY_ACTIVE, 1.0)
    run.point(DELAY_MIX, 0.3)
    for pitch in (48, 55, 64):
        run.note_on(pitch, 90, at=pitch)
    run.play(12)
    run.point(LFO1_RATE, 0.6)
    run.point(DELAY_FEEDBACK, 0.7, at=64)
    run.play(20)
    run.note_off(1, at=5)
    run.point(AMP_VOLUME, 0.6)
    run.play(24)
    return run


def legato_line_96k():
    # Overlapping notes at 96 kHz in calls of 512, the pan and the second oscillator moving
    # inside the calls.
    run = Input(96000, 512, 140, [OSC1_WAVE, AMP_PAN, OSC2_PITCH], transport=False)
    run.point(OSC1_WAVE, 0.4)
    for i, pitch in enumerate((62, 65, 69, 72, 69, 65)):
        run.note_on(pitch, 70 + 8 * i, channel=1, at=100)
        if i > 0:
            run.note_off(0, at=300)
        run.point(AMP_PAN, 0.2 + 0.12 * i, at=256)
        run.point(OSC2_PITCH, 0.45 + 0.02 * i, at=17)
        run.play(6)
    run.note_off()
    run.play(4)
    return run


def distorted_bass_odd_calls():
    # Calls of 100 samples at 88.2 kHz, a slow tempo: a bass note with distortion and a
    # modulation slot turned up, another note struck over it.
    run = Input(88200, 100, 72, [DISTORTION_AMOUNT, SLOT1_DEPTH, OSC1_PITCH])
    run.point(DISTORTION_ACTIVE, 1.0)
    run.point(DISTORTION_AMOUNT, 0.5)
    run.point(SLOT1_ACTIVE, 1.0)
    run.note_on(36, 127)
    run.play(30)
    run.point(SLOT1_DEPTH, 0.8, at=50)
    run.point(OSC1_PITCH, 0.7, at=99)
    run.note_on(43, 60, at=42)
    run.play(40)
    run.note_off(0)
    run.play(10)
    return run


def host_faults():
    # A note with a host note id, then what a faulty host sends: a volume expression far out
    # of range for it, points for a tag the plug-in lacks and a NaN for one it has, empty
    # calls and a transport that jumps.
    run = Input(48000, 64, 120, [FILTER_CUTOFF])
    note_id = 7
    run.fault_event(NOTE_ON_EVENT, struct.pack("<hhffii", 0, 60, 0.0, 0.8, 0, note_id))
    run.play(4)
    run.fault_event(NOTE_EXPRESSION_VALUE_EVENT, struct.pack("<Iid", 0, note_id, 5e146), at=3)
    run.fault_point(0x7FFF0000, [(0, 0.5), (65, 2.0)])
    run.fault_point(FILTER_CUTOFF, [(-1, math.nan), (20, -math.inf)])
    run.fault_empty_call(0)
    run.fault_empty_call(-1)
    run.fault_transport(-5.0, 1e5)
    run.play(8)
    return run


def dropped_note_offs():
    # 140 notes whose note-offs come in calls of no samples, which the plug-in's event filter
    # never sees: the event bus's note tracker ends past the 128 records it keeps room for, and
    # may grow on the audio thread.
    run = Input(48000, 16, 120, [FILTER_CUTOFF])
    for i in range(140):
        run.note_on(40 + i % 60, 100)
        run.play(1)
        run.note_off()
        run.fault_empty_call(0)
    return run


SEEDS = {
    "held_note_filter_sweep": held_note_filter_sweep,
    "chord_with_lfo_and_delay": chord_with_lfo_and_delay,
    "legato_line_96k": legato_line_96k,
    "distorted_bass_odd_calls": distorted_bass_odd_calls,
    "host_faults": host_faults,
    "dropped_note_offs": dropped_note_offs,
}

if __name__ == "__main__":
    folder = pathlib.Path(__file__).resolve().parent / "corpus" / "process"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SEEDS.items():
        (folder / name).write_bytes(make().bytes())
