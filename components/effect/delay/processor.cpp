#include "components/effect/delay/processor.h"

#include "audiocore/component.h"
#include "components/effect/stereo_bus.h"
#include "components/note_value_table.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace Tolvek::Components::Effect::Delay
{

namespace
{

constexpr double kRingSeconds = 240.0 / 79.0;
// The library's ring before the first sample rate arrives.
constexpr std::uint64_t kInitialRingLength = 8000;
// Below this the engine counts a signal as silence (as the voice master does).
constexpr float kSilenceLevel = 1e-22f;

} // namespace

std::uint64_t Processor::ringLength(float sampleRate) noexcept
{
    const double samples = static_cast<double>(sampleRate) * kRingSeconds;
    if (!(samples >= 1.0)) return 0;
    return samples >= static_cast<double>(STEREO_DELAY_MAX_LENGTH)
               ? STEREO_DELAY_MAX_LENGTH
               : static_cast<std::uint64_t>(samples);
}

Processor::Processor()
    : ringLengthSamples(kInitialRingLength)
{
}

Processor::~Processor() = default;

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    AudioCore::Processor::bind(std::move(binding));
    handle.reset(stereo_delay_create());
    if (!handle) throw std::bad_alloc();
    tempoBpm = kDefaultTempo;
    updateTimes();
    stereo_delay_reset_heads(handle.get());
}

void Processor::setSampleRate(float rate)
{
    StereoDelayState* delay = handle.get();
    const std::uint64_t length = ringLength(rate);
    const bool newRing = delay && length > 0 && length != ringLengthSamples;
    // The only allocation comes first, so a failure leaves rate and rings as they were.
    if (newRing && !stereo_delay_resize(delay, length)) throw std::bad_alloc();
    AudioCore::Processor::setSampleRate(rate);
    if (newRing)
    {
        // What the rings hold was written at the old rate and, in a shorter
        // ring, folded onto other positions: it would come back as garbled
        // echoes.
        stereo_delay_clear(delay);
        ringLengthSamples = length;
        tailHasEnded = true;
    }
    stereo_delay_set_sample_rate(delay, rate);
    if (component)
    {
        stereo_delay_set_hi_cut(delay, component->plainValue(kHiCut));
        stereo_delay_set_lo_cut(delay, component->plainValue(kLoCut));
    }
    updateTimes();
    stereo_delay_reset_heads(delay);
    quietSamples = 0;
}

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    StereoDelayState* delay = handle.get();
    stereo_delay_reset(delay);
    dryWet = Dsp::PanValue{};
    tempoBpm = kDefaultTempo;
    cleared = false;
    quietSamples = 0;
    tailHasEnded = true;
    updateTimes();
    stereo_delay_reset_heads(delay);
}

// The library takes a time as a fraction of its ring. A target at or beyond
// the ring's end is never reached (the head would glide, pitch-bent, for
// ever), and 0 means a whole ring, so the time is held between one sample and
// the longest delay the ring can settle on.
float Processor::ringFraction(float seconds) const noexcept
{
    const double ring = static_cast<double>(ringLengthSamples);
    const double samples = static_cast<double>(seconds) * static_cast<double>(sampleRate);
    const double held = std::max(1.0, std::min(samples, ring - 2.0));
    return static_cast<float>(held / ring);
}

void Processor::updateTimes() noexcept
{
    if (!component) return;
    const AudioCore::Component& c = *component;
    float leftSeconds = 0.f;
    float rightSeconds = 0.f;
    if (c.normalizedValue(kSync) > 0.f)
    {
        const float wholeNoteSeconds = 60.f / tempoBpm * 4.f;
        leftSeconds =
            wholeNoteSeconds * noteTableEntry(timedNoteValueTable, c.plainValue(kLeftRate));
        rightSeconds =
            wholeNoteSeconds * noteTableEntry(timedNoteValueTable, c.plainValue(kRightRate));
    }
    else
    {
        // Saved states read the free times as normalized seconds (0..1 s);
        // the host never sees these rows, so that reading stays.
        leftSeconds = c.normalizedValue(kLeftTime);
        rightSeconds = c.normalizedValue(kRightTime);
    }
    StereoDelayState* delay = handle.get();
    stereo_delay_set_time_left(delay, ringFraction(leftSeconds));
    stereo_delay_set_time_right(delay, ringFraction(rightSeconds));
    stereo_delay_set_feedback(delay, c.normalizedValue(kFeedback));
}

void Processor::trackTail(bool inputSilent, float wetPeak, int numSamples) noexcept
{
    if (!inputSilent || !(wetPeak < kSilenceLevel))
    {
        quietSamples = 0;
        return;
    }
    quietSamples += static_cast<std::uint64_t>(std::max(numSamples, 0));
    if (quietSamples >= ringLengthSamples) tailHasEnded = true;
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    if (!component || !handle || data.numOutputs < 1 || !data.outputs) return true;
    StereoDelayState* delay = handle.get();

    if (!(component->normalizedValue(kActive) > 0.f))
    {
        // Switching off drops the tail, so switching on starts from silence.
        if (!cleared)
        {
            stereo_delay_clear(delay);
            stereo_delay_reset_heads(delay);
            cleared = true;
            tailHasEnded = true;
            quietSamples = 0;
        }
        return true;
    }
    cleared = false;

    auto& bus = data.outputs[0];
    float* left = busChannel(bus, 0);
    float* right = busChannel(bus, 1);
    if (!left || !right) return true;
    const bool inputSilent = isBusSilent(bus);
    // Nothing to echo and nothing to add: the settings below are pushed again
    // by the run that brings sound back.
    if (inputSilent && tailHasEnded) return true;

    // A host without transport sends tempo 0; synced times keep the last
    // real tempo instead of becoming infinite.
    const float tempo = static_cast<float>(data.processContext.tempo);
    if (tempo > 0.f && std::isfinite(tempo)) tempoBpm = tempo;
    const auto [dry, wet] = dryWet.setValue(component->plainValue(kDryWet) * 0.01f);
    stereo_delay_set_hi_cut(delay, component->plainValue(kHiCut));
    stereo_delay_set_lo_cut(delay, component->plainValue(kLoCut));
    updateTimes();
    if (tailHasEnded)
    {
        // The heads stood still over the skipped runs; put them where a glide
        // across the silent rings would have brought them.
        tailHasEnded = false;
        stereo_delay_reset_heads(delay);
    }

    AudioFrame frame{};
    AudioFrame echo{};
    float peakLeft = 0.f;
    float peakRight = 0.f;
    for (int j = 0; j < data.numSamples; ++j)
    {
        frame.lanes[0] = left[j];
        frame.lanes[1] = right[j];
        stereo_delay_process(delay, &frame, &echo);
        peakLeft = std::max(peakLeft, std::fabs(echo.lanes[0]));
        peakRight = std::max(peakRight, std::fabs(echo.lanes[1]));
        left[j] = wet * echo.lanes[0] + dry * left[j];
        right[j] = wet * echo.lanes[1] + dry * right[j];
    }
    trackTail(inputSilent, std::max(peakLeft, peakRight), data.numSamples);
    // Echoes written into a run the voices left silent make it sound again.
    if (peakLeft * wet > kSilenceLevel) clearSilence(bus, 0);
    if (peakRight * wet > kSilenceLevel) clearSilence(bus, 1);
    return true;
}

} // namespace Tolvek::Components::Effect::Delay
