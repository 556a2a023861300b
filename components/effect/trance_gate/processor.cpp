#include "components/effect/trance_gate/processor.h"

#include "audiocore/component.h"
#include "components/effect/stereo_bus.h"
#include "components/note_value_table.h"

#include <cmath>
#include <new>
#include <utility>

namespace Tolvek::Components::Effect::TranceGate
{

namespace
{

// A clock of note length L cycles every 4L quarter notes: straight steps up to
// 4, triplets up to 8/3, dotted steps up to 6, start delay and fade-in up to
// 16 (and 12 for three whole notes). 48 quarters is a whole number of every
// one of these cycles, so a position rebased onto a multiple of 48 starts all
// clocks at the top of their cycle; a grid of 16 would start dotted steps and
// three-whole-note fades part-way through.
constexpr double kRestartGrid = 48.0;

double restartOffset(double quarterNotes) noexcept
{
    return quarterNotes < 0.0 ? std::fmod(std::fabs(quarterNotes), kRestartGrid)
                              : kRestartGrid - std::fmod(quarterNotes, kRestartGrid);
}

// Length is 2..32 through its converter; anything else still converts safely
// (the gate clamps the count itself).
std::uint64_t stepCount(float plainLength) noexcept
{
    if (!(plainLength > 0.f)) return 0;
    if (plainLength >= static_cast<float>(kStepsPerRow)) return kStepsPerRow;
    return static_cast<std::uint64_t>(plainLength);
}

} // namespace

Processor::Processor() = default;

Processor::~Processor() = default;

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    handle.reset(trance_gate_create());
    if (!handle) throw std::bad_alloc();
    AudioCore::Processor::bind(std::move(binding));
    pushParameters();
}

void Processor::setSampleRate(float rate)
{
    AudioCore::Processor::setSampleRate(rate);
    trance_gate_set_sample_rate(handle.get(), rate);
}

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    trance_gate_reset(handle.get());
    input = AudioFrame{};
    output = AudioFrame{};
    restartArmed = true;
    projectTimeOffset = 0.0;
    contourCache = -1.f;
    speedCache = -1.f;
    pushParameters();
}

void Processor::pushParameters() noexcept
{
    if (!component) return;
    TranceGateState* gate = handle.get();
    const AudioCore::Component& c = *component;
    for (std::uint64_t step = 0; step < kStepsPerRow; ++step)
        trance_gate_set_step(gate, 0, step,
                             c.normalizedValue(kStepLeft + static_cast<std::uint32_t>(step)));
    for (std::uint64_t step = 0; step < kStepsPerRow; ++step)
        trance_gate_set_step(gate, 1, step,
                             c.normalizedValue(kStepRight + static_cast<std::uint32_t>(step)));
    trance_gate_set_mix(gate, c.normalizedValue(kMix));
    trance_gate_set_stereo(gate, c.normalizedValue(kMode) > 0.f);
    trance_gate_set_step_count(gate, stepCount(c.plainValue(kLength)));
    trance_gate_set_width(gate, c.normalizedValue(kWidth));
    trance_gate_set_shuffle(gate, c.normalizedValue(kShuffle));

    const float contour = c.plainValue(kContour);
    if (contour != contourCache)
    {
        contourCache = contour;
        trance_gate_set_contour(gate, contour);
    }
    const float speed = c.plainValue(kSpeed);
    if (speed != speedCache)
    {
        speedCache = speed;
        trance_gate_set_speed(gate, noteTableEntry(kSpeedNoteLengths, speed));
    }
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    if (!component || !handle || data.numOutputs < 1 || !data.outputs) return true;
    TranceGateState* gate = handle.get();
    auto& bus = data.outputs[0];

    // Silence rewinds the pattern, so the next sound starts on step 1 however
    // long the pause was.
    if (isBusSilent(bus))
    {
        trance_gate_set_step_pos(gate, 0);
        trance_gate_reset_smoother(gate);
        restartArmed = true;
        return true;
    }
    if (!(component->normalizedValue(kActive) > 0.f)) return true;

    // Tempo and position are taken as the host gives them: the transport
    // tracker keeps the position moving even when the host reports none.
    const double position = data.processContext.projectTimeMusic;
    if (restartArmed)
    {
        restartArmed = false;
        trance_gate_restart(gate, noteTableEntry(kFadeNoteLengths, component->plainValue(kDelay)),
                            noteTableEntry(kFadeNoteLengths, component->plainValue(kFadeIn)));
        projectTimeOffset = restartOffset(position);
    }
    trance_gate_set_tempo(gate, static_cast<float>(data.processContext.tempo));
    trance_gate_set_project_time(gate, projectTimeOffset + position);
    pushParameters();

    float* left = busChannel(bus, 0);
    float* right = busChannel(bus, 1);
    if (!left || !right) return true;
    for (int j = 0; j < data.numSamples; ++j)
    {
        input.lanes[0] = left[j];
        input.lanes[1] = right[j];
        trance_gate_process(gate, &input, &output);
        left[j] = output.lanes[0];
        right[j] = output.lanes[1];
    }
    return true;
}

} // namespace Tolvek::Components::Effect::TranceGate
