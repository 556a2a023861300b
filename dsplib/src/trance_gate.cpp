/*
 * Runs a stereo trance gate one frame at a time: two rows of per-step gains scale the input, and
 * every clock reads its phase from the host's musical position. TranceGateState::process waits out
 * an optional delay, reads the current step's left and right gains, and silences a swung step
 * until its phase passes the shuffle point. It then spreads the gains by width, smooths them, and
 * blends them with the dry signal by mix and fade-in. Last, it advances the step clock and moves
 * to the next step when that clock wraps. The C entry points below set this state, and each
 * returns at once on a null gate.
 */
#include "dsplib/dsplib.h"

#include "dsplib/tessel/src/filter/one_pole_simple_multi.h"
#include "dsplib/tessel/src/modulation/phase.h"

#include <cstdint>
#include <new>

namespace
{

constexpr std::uint64_t kRows = 2;
// Pattern capacity per row; stepCount and stepPosition stay below it.
constexpr std::uint64_t kMaxSteps = 32;
// One thirty-second note: noteLenToRate gives 0.25 / 0.03125 = 8 cycles per quarter note.
constexpr float kDefaultNoteLen = 0.03125f;

// The gate's clocks follow the host's musical position only, so tempo and
// sample rate never shift its steps.
tessel::Phase makeGatePhase() noexcept
{
    tessel::Phase phase;
    phase.setRate(tessel::Phase::noteLenToRate(kDefaultNoteLen));
    phase.setSyncMode(tessel::SyncMode::ProjectSync);
    phase.setTempo(120.f);
    return phase;
}

// max that prefers the number when one side is NaN.
inline float maxNumber(float a, float b) noexcept
{
    // maxNumber(NaN, 0.3) fails both tests and returns 0.3; maxNumber(0.3, NaN) returns 0.3
    // through b != b.
    return (a >= b || b != b) ? a : b;
}

} // namespace

struct TranceGateState
{
    // Row 0 feeds the left channel; the right channel reads the row chosen by rightRow.
    float steps[kRows][kMaxSteps] = {};
    tessel::Phase delayPhase = makeGatePhase();
    tessel::Phase fadeInPhase = makeGatePhase();
    tessel::Phase stepPhase = makeGatePhase();
    tessel::OnePoleSimpleMulti smoother{0.f};
    // 0 in mono, so both channels follow row 0; 1 in stereo.
    std::uint64_t rightRow = 0;
    std::uint64_t stepPosition = 0; // always < kMaxSteps
    std::uint64_t stepCount = kMaxSteps;
    // Set for the step just entered, so the swing gate below holds for the whole step.
    bool shuffledStep = false;
    float delayPhaseValue = 0.f;
    float stepPhaseValue = 0.f;
    float fadeInPhaseValue = 0.f;
    float mix = 0.5f;
    // Stored as 1 - width: width 1 gives 0, which keeps the channels independent.
    float oneMinusWidth = 0.f;
    float shuffle = 0.f;
    float contour = 0.01f;
    float sampleRate = 44100.f;
    bool delayActive = false;
    bool fadeInActive = false;

    bool process(const AudioFrame& in, AudioFrame& out) noexcept;

private:
    bool isShuffled(std::uint64_t position) const noexcept;
};

// Swing applies only to the straight sixteenth to 128th grids; each pushes a
// different step of its group back.
bool TranceGateState::isShuffled(std::uint64_t position) const noexcept
{
    const float len = stepPhase.noteLen();
    // Examples: on the sixteenth grid positions 1, 3 and 5 swing; on the thirty-second grid
    // positions 2, 6 and 10.
    if (len == 0.0625f) return position % 2 == 1;
    if (len == 0.03125f) return position % 4 == 2;
    if (len == 0.015625f) return position % 8 == 4;
    if (len == 0.0078125f) return position % 16 == 8;
    return false;
}

bool TranceGateState::process(const AudioFrame& in, AudioFrame& out) noexcept
{
    // The delay clock advances on every frame, even while it holds the output dry.
    delayPhase.advanceOneShot(delayPhaseValue, 1);
    if (delayActive && delayPhaseValue < 1.f)
    {
        out = in;
        return false;
    }

    const float inL = in.lanes[0];
    const float inR = in.lanes[1];
    float gainL = steps[0][stepPosition];
    float gainR = steps[rightRow][stepPosition];

    if (shuffledStep)
    {
        // With shuffle 0.4 the threshold is 0.3, so the step stays closed until its phase passes
        // 0.3.
        const float open = shuffle * 0.75f < stepPhaseValue ? 1.f : 0.f;
        gainL *= open;
        gainR *= open;
    }

    const float w = oneMinusWidth;
    AudioFrame gains{};
    // Each side is raised to at least the other side scaled by w. With gainL 1, gainR 0 and width
    // 0.5 (w 0.5), left is 1 and right is 0.5; width 0 makes both equal the larger gain.
    gains.lanes[0] = maxNumber(gainL, gainR * w);
    gains.lanes[1] = maxNumber(gainR, gains.lanes[0] * w);
    // Lanes 2 and 3 stay at 0 and are smoothed along with the rest.
    smoother.process(gains);

    const float depth = (fadeInActive ? fadeInPhaseValue : 1.f) * mix;
    // Example: with mix 0.5 and gain 0, the output is half the input.
    out.lanes[0] = inL * ((1.f - depth) + depth * gains.lanes[0]);
    out.lanes[1] = inR * ((1.f - depth) + depth * gains.lanes[1]);

    // Advanced after the blend, so the frame that starts a fade-in still uses the previous value.
    fadeInPhase.advanceOneShot(fadeInPhaseValue, 1);

    if (!stepPhase.advance(stepPhaseValue, 1)) return false;
    // >= rather than ==: the count may have shrunk below the position, and the
    // position must never run past the pattern.
    const std::uint64_t next = stepPosition + 1;
    stepPosition = next >= stepCount ? 0 : next;
    shuffledStep = isShuffled(stepPosition);
    // True only when the gate has just entered a swung step.
    return shuffledStep;
}

// The C entry points: declared extern "C" in the public header.

TranceGateState* trance_gate_create(void) noexcept
{
    // Returns null when allocation fails; every entry point below accepts null.
    return new (std::nothrow) TranceGateState{};
}

void trance_gate_destroy(TranceGateState* gate) noexcept
{
    delete gate;
}

void trance_gate_set_sample_rate(TranceGateState* gate, float sampleRate) noexcept
{
    if (!gate) return;
    gate->sampleRate = sampleRate;
    gate->delayPhase.setSampleRate(sampleRate);
    gate->fadeInPhase.setSampleRate(sampleRate);
    gate->stepPhase.setSampleRate(sampleRate);
    // The smoother time is recomputed from contour because its coefficient depends on the rate:
    // 0.01 s at 44100 Hz is a time constant of 88.2 samples.
    gate->smoother.setTime(gate->contour, sampleRate);
}

void trance_gate_set_tempo(TranceGateState* gate, float bpm) noexcept
{
    if (!gate) return;
    gate->delayPhase.setTempo(bpm);
    gate->fadeInPhase.setTempo(bpm);
    gate->stepPhase.setTempo(bpm);
}

void trance_gate_set_project_time(TranceGateState* gate, double quarterNotes) noexcept
{
    if (!gate) return;
    // Each clock folds the position by its own length at this call, so a changed length reaches
    // the phase only at the next call here.
    gate->delayPhase.setProjectTime(quarterNotes);
    gate->fadeInPhase.setProjectTime(quarterNotes);
    gate->stepPhase.setProjectTime(quarterNotes);
}

void trance_gate_set_step(TranceGateState* gate, std::uint64_t row, std::uint64_t step,
                          float value) noexcept
{
    if (!gate || row >= kRows || step >= kMaxSteps) return;
    gate->steps[row][step] = value;
}

void trance_gate_set_step_count(TranceGateState* gate, std::uint64_t count) noexcept
{
    if (!gate) return;
    // 0 becomes 1 and 40 becomes 32.
    gate->stepCount = count == 0 ? 1 : (count < kMaxSteps ? count : kMaxSteps);
}

void trance_gate_set_step_pos(TranceGateState* gate, std::uint64_t position) noexcept
{
    if (!gate || position >= kMaxSteps) return;
    // The position may be at or past stepCount; the next step then wraps it to 0.
    gate->stepPosition = position;
}

std::uint64_t trance_gate_step_pos(const TranceGateState* gate) noexcept
{
    return gate ? gate->stepPosition : 0;
}

void trance_gate_set_speed(TranceGateState* gate, float noteLength) noexcept
{
    if (!gate) return;
    gate->stepPhase.setNoteLen(noteLength);
}

void trance_gate_set_stereo(TranceGateState* gate, bool stereo) noexcept
{
    if (!gate) return;
    gate->rightRow = stereo ? 1 : 0;
}

void trance_gate_set_width(TranceGateState* gate, float width) noexcept
{
    if (!gate) return;
    gate->oneMinusWidth = 1.f - width;
}

void trance_gate_set_shuffle(TranceGateState* gate, float shuffle) noexcept
{
    if (!gate) return;
    gate->shuffle = shuffle;
}

void trance_gate_set_mix(TranceGateState* gate, float mix) noexcept
{
    if (!gate) return;
    gate->mix = mix;
}

void trance_gate_set_contour(TranceGateState* gate, float seconds) noexcept
{
    // An unchanged time returns early and skips the std::exp in setTime.
    if (!gate || seconds == gate->contour) return;
    gate->contour = seconds;
    gate->smoother.setTime(seconds, gate->sampleRate);
}

void trance_gate_set_delay(TranceGateState* gate, float noteLength) noexcept
{
    if (!gate) return;
    // A length of 0 or less, or NaN, turns the delay off and leaves the clock's stored length as
    // it was.
    gate->delayActive = noteLength > 0.f;
    if (gate->delayActive) gate->delayPhase.setNoteLen(noteLength);
}

void trance_gate_set_fade_in(TranceGateState* gate, float noteLength) noexcept
{
    if (!gate) return;
    gate->fadeInActive = noteLength > 0.f;
    if (gate->fadeInActive) gate->fadeInPhase.setNoteLen(noteLength);
}

void trance_gate_restart(TranceGateState* gate, float delayNoteLength,
                         float fadeInNoteLength) noexcept
{
    if (!gate) return;
    trance_gate_set_delay(gate, delayNoteLength);
    trance_gate_set_fade_in(gate, fadeInNoteLength);
    // advanceOneShot returns at once for a phase of 1 or more, so without these resets a finished
    // delay and fade-in would never run again.
    gate->delayPhaseValue = 0.f;
    gate->stepPhaseValue = 0.f;
    gate->fadeInPhaseValue = 0.f;
    gate->stepPosition = 0;
    // The gate opens from the dry level once the delay ends.
    if (gate->delayActive) tessel::splat(gate->smoother.z, 1.f);
}

void trance_gate_reset(TranceGateState* gate) noexcept
{
    if (!gate) return;
    const float sampleRate = gate->sampleRate;
    *gate = TranceGateState{};
    trance_gate_set_sample_rate(gate, sampleRate);
}

void trance_gate_reset_smoother(TranceGateState* gate) noexcept
{
    if (!gate) return;
    // Presets the smoothed gains to 1 when a delay is active, so the gate opens from the dry
    // level, and to 0 otherwise.
    tessel::splat(gate->smoother.z, gate->delayActive ? 1.f : 0.f);
}

bool trance_gate_process(TranceGateState* gate, const AudioFrame* in, AudioFrame* out) noexcept
{
    // Leaves out untouched when any pointer is null.
    if (!gate || !in || !out) return false;
    return gate->process(*in, *out);
}
