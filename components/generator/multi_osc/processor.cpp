/*
 * Runs the multi-oscillator per voice: bind takes the component's parameters and deals random
 * start phases, and each note-on picks the wavetable shape, applies Trigger and jumps the pitch,
 * sync and density smoothers to their knobs. Each run, updateControls reads the pins, steps the
 * smoothers and recomputes increments, pan and gains only when their inputs change, and render
 * then adds every voice for the whole run through the VoiceKernel matching the table size. Phases
 * persist across runs and notes, and forceUpdate, set by setSampleRate and reset, makes the next
 * run recompute the center increments.
 */
#include "components/generator/multi_osc/processor.h"

#include "audiocore/bus_channel.h"
#include "audiocore/component.h"
#include "components/generator/multi_osc/fixed_phase.h"
#include "components/generator/multi_osc/voice_kernel.h"
#include "components/modulation/pin_lists.h"
#include "components/target_value.h"
#include "dsp/scalar_math.h"
#include "parameter/shared_converters.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tolvek::Components::Generator::MultiOsc
{

namespace
{

namespace Pin = Modulation::OscillatorPin;

// Pitch of key 64 (E4), where a pitch offset of 0 octaves sits.
const float kBaseFrequencyHz = 440.f * std::exp2(-5.f / 12.f);

// The pitch pin carries 64 semitones per unit.
constexpr float kOctavesPerPitchUnit = 64.f / 12.f;

// Where the voices start while Trigger is off, spread so that unison voices never start in
// step; each oscillator deals them out in its own random order.
constexpr std::array<float, Processor::kVoiceCount> kStartPhases{
    0.178f, 0.1139f, 0.0744f, 0.775f, 0.6764f, 0.2796f, 0.82f, 0.9064f, 0.3393f};

// Wave list entry (Saw, Square, Sine, Triangle) to factory shape. Saw is the falling one.
int32_t shapeForWave(float wave) noexcept
{
    // Wave index to shape: 0 Saw to 0, 1 Square to 3, 2 Sine to 2, 3 Triangle to 4.
    constexpr std::array<int32_t, 4> kShapes{0, 3, 2, 4};
    if (!(wave >= 0.f)) return kShapes[0]; // NaN too
    // Rounds to the nearest entry and caps at Triangle: wave 1.4 gives 1.9, index 1, shape 3; wave
    // 7 gives index 3, shape 4.
    return kShapes[static_cast<std::size_t>(std::min(wave, 3.f) + 0.5f)];
}

} // namespace

Processor::Processor()
{
    // Unshuffled until bind seeds the shuffler and deals them.
    startPhases = kStartPhases;
}

float Processor::toFloatPhaseOf(const Voices<uint32_t>& phases, std::size_t voice) noexcept
{
    return voice < kVoiceCount ? toFloatPhase(phases[voice]) : 0.f;
}

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    // The pins go onto the binding before it is moved into the base bind.
    binding.pins = Modulation::makePinList(Modulation::kOscillatorPins);
    Osc::Processor::bind(std::move(binding));
    // A missing component or parameter leaves a null pointer, which plain, normalized and
    // modulated read as 0.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        parameters[i] =
            component && i < component->parameters.size() ? component->parameters[i] : nullptr;
    startPhases = kStartPhases;
    shuffler.seed(std::random_device{}());
    std::shuffle(startPhases.begin(), startPhases.end(), shuffler);
    initialControls();
    // Comes after the shuffle, and reshuffles after dealing, so the next deal differs again.
    restoreStartPhases();
}

void Processor::initialControls() noexcept
{
    unisonLoudness = UnisonGain{};
    unisonDetune = UnisonDetune{};
    pitch = kPitchSmoother;
    sync = kSyncSmoother;
    density = kDensitySmoother;
    updateGains();
    pan = Dsp::PanValue{};
    currentWidth = 0.f;
    // currentWidth and the pan start at the same width, so a run recomputes the pan only after the
    // width moves.
    updatePan(pan.setValue(currentWidth));
    level = 1.f;
    pitchModulation = 0.f;
    // A first run with Sync at 0 then differs from this and computes the increments even without
    // forceUpdate.
    lastSyncSemitones = 1.f;
    lastTotalOctaves = 0.f;
    outputGainLinear = 1.f;
}

void Processor::setSampleRate(float rate)
{
    Osc::Processor::setSampleRate(rate);
    // The increments divide by sampleRate, so they are stale after a rate change.
    forceUpdate = true;
}

void Processor::reset() noexcept
{
    Osc::Processor::reset();
    initialControls();
    phases = {};
    voiceIncrements = {};
    syncPhases = {};
    voiceSyncIncrements = {};
    restartRatios = {};
    octaves = {};
    centerIncrement = 0.f;
    centerSyncIncrement = 0.f;
    // Overwrites the zeroed phases with a fresh deal; syncPhases[0] is never dealt and stays 0.
    restoreStartPhases();
    triggerWasOn = false;
    // The increments were last worked out for controls that are gone.
    forceUpdate = true;
}

bool Processor::noteOn(float, float) noexcept
{
    // If the shape cannot be chosen, Trigger and the smoothers are left as they were.
    if (!selectShape(shapeForWave(plain(Param::kWave)))) return true;

    const float trigger = plain(Param::kTrigger);
    // Trigger 1 is outside [0, 1), so resetPhases makes every phase 0.
    if (trigger > 0.f) resetPhases(trigger);
    if (trigger != 0.f)
    {
        triggerWasOn = true;
    }
    else if (triggerWasOn)
    {
        restoreStartPhases();
        triggerWasOn = false;
    }

    sync.value = plain(Param::kSync);
    // Cents times 0.01 are semitones, over 12 octaves: detune 50 and pitch 7 give 7.5 / 12 = 0.625
    // octaves.
    pitch.value = (plain(Param::kDetune) * 0.01f + plain(Param::kPitch)) / 12.f;
    density.value = plain(Param::kDensity);
    return true;
}

void Processor::resetPhases(float x) noexcept
{
    // Written negated so that NaN also falls back to 0.
    if (!(x >= 0.f && x < 1.f)) x = 0.f;
    const uint32_t start = toFixedPhase(x);
    phases.fill(start);
    syncPhases.fill(start);
}

void Processor::restoreStartPhases() noexcept
{
    phases[0] = toFixedPhase(startPhases[0]);
    for (std::size_t i = 0; i < kUnisonCount; ++i)
    {
        phases[1 + i] = toFixedPhase(startPhases[i + 1]);
        // Each unison voice's sync phase takes the start phase one place before its audible phase,
        // so the two differ.
        syncPhases[1 + i] = toFixedPhase(startPhases[i]);
    }
    std::shuffle(startPhases.begin(), startPhases.end(), shuffler);
}

void Processor::updateControls() noexcept
{
    level = targetValue(dock, Pin::kLevel, 1.f);
    pitchModulation = targetValue(dock, Pin::kPitch, 0.f) * kOctavesPerPitchUnit;
    const float densityModulation = targetValue(dock, Pin::kDensity, 0.f);
    const float spreadModulation = targetValue(dock, Pin::kSpread, 0.f);
    const float widthModulation = targetValue(dock, Pin::kWidth, 0.f);
    const float syncModulation = targetValue(dock, Pin::kSync, 0.f);

    // The sync pin moves the smoothed offset in normalized units, kept within 0..48.
    sync.follow(plain(Param::kSync));
    const auto& syncRange = Parameter::oscSyncConverter();
    const float syncSemitones =
        syncRange.toPlain(syncRange.toNormalized(sync.value) + syncModulation);

    pitch.follow((plain(Param::kDetune) * 0.01f + plain(Param::kPitch)) / 12.f);
    // The pitch pin is added after smoothing, so pin movement reaches the pitch at once.
    const float totalOctaves = pitch.value + pitchModulation;

    bool incrementsChanged = false;
    if (Dsp::differs(totalOctaves, lastTotalOctaves) ||
        Dsp::differs(syncSemitones, lastSyncSemitones) || forceUpdate)
    {
        updateCenterIncrements(totalOctaves, syncSemitones);
        // A new center also forces the unison ladder below to be rebuilt from it.
        incrementsChanged = true;
    }

    const float width = normalized(Param::kWidth) + widthModulation;
    if (Dsp::differs(width, currentWidth))
    {
        currentWidth = width;
        updatePan(pan.setValue(width));
    }

    // Cents to semitones for the detune; 150 cents gives 1.5, which setValue clamps to 1.
    const float spreadCents = modulated(Param::kSpread, spreadModulation);
    if (unisonDetune.setValue(spreadCents * 0.01f) || incrementsChanged) updateUnisonIncrements();

    density.follow(modulated(Param::kDensity, densityModulation));
    // The gains are rebuilt only when the clamped, smoothed density actually changes.
    if (unisonLoudness.setValue(density.value)) updateGains();

    outputGainLinear = normalized(Param::kVolume) * level;
}

void Processor::updateCenterIncrements(float totalOctaves, float syncSemitones) noexcept
{
    lastTotalOctaves = totalOctaves;
    lastSyncSemitones = syncSemitones;
    // The sync increment is the pitch's frequency per sample: 0 octaves at 44100 Hz gives about
    // 329.63 / 44100, or 0.00747.
    float syncIncrement = std::exp2(totalOctaves) * kBaseFrequencyHz / sampleRate;
    // The audible increment sits syncSemitones above it: 12 semitones doubles it to about 0.01495.
    float increment = std::exp2(syncSemitones / 12.f) * syncIncrement;
    table->clampIncrement(syncIncrement);
    table->clampIncrement(increment);
    centerIncrement = increment;
    centerSyncIncrement = syncIncrement;
    voiceIncrements[0] = toFixedPhase(increment);
    voiceSyncIncrements[0] = toFixedPhase(syncIncrement);
    // The ratio of the two clamped increments, as the sync kernels receive it.
    restartRatios[0] = increment / syncIncrement;
    // The table octave is chosen from the audible increment.
    octaves[0] = table->octaveIndex(increment);
    forceUpdate = false;
}

void Processor::updateUnisonIncrements() noexcept
{
    // Both ladders start from the clamped centers, and each detuned step is clamped again.
    const std::array<float, kUnisonCount> increments = unisonDetune.ladder(centerIncrement);
    const std::array<float, kUnisonCount> syncIncrements = unisonDetune.ladder(centerSyncIncrement);
    for (std::size_t i = 0; i < kUnisonCount; ++i)
    {
        float increment = increments[i];
        float syncIncrement = syncIncrements[i];
        table->clampIncrement(increment);
        table->clampIncrement(syncIncrement);
        voiceIncrements[1 + i] = toFixedPhase(increment);
        voiceSyncIncrements[1 + i] = toFixedPhase(syncIncrement);
        restartRatios[1 + i] = increment / syncIncrement;
        octaves[1 + i] = table->octaveIndex(increment);
    }
}

void Processor::updateGains() noexcept
{
    // The factor 2 with kCenterGainFactor gives the center about 1.414 times group 0's gain;
    // unison voices 1 and 2 take group 1, voices 3 and 4 group 2, and so on.
    voiceGains[0] = unisonLoudness.gain(0) * 2.f * kCenterGainFactor;
    // Voices 2k - 2 and 2k - 1 form pair k.
    for (std::size_t i = 0; i < kUnisonCount; ++i)
        voiceGains[1 + i] = unisonLoudness.gain(1 + i / 2) * 2.f;
}

void Processor::updatePan(Dsp::PanValue::Gains gains) noexcept
{
    // The center voice is never panned.
    panL[0] = 1.f;
    panR[0] = 1.f;
    // Even unison voices take the pair as it is, odd ones swapped, so width spreads every
    // detune pair across both sides.
    for (std::size_t i = 0; i < kUnisonCount; ++i)
    {
        const bool even = i % 2 == 0;
        panL[1 + i] = even ? gains.a : gains.b;
        panR[1 + i] = even ? gains.b : gains.a;
    }
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    if (!table) return true;
    // Controls update before the silence check, so the smoothers keep following while the output
    // is muted, but the phases stand still on that early return.
    updateControls();
    if (!(normalized(Param::kActive) * outputGainLinear > 0.f)) return true;
    if (data.numSamples <= 0 || data.numOutputs < 1 || !data.outputs) return true;
    const Steinberg::Vst::AudioBusBuffers& bus = data.outputs[0];
    float* out0 = AudioCore::busChannel(bus, 0);
    float* out1 = AudioCore::busChannel(bus, 1);
    // Both stereo channels are needed; a mono bus gets nothing.
    if (!out0 || !out1) return true;

    const bool synced = plain(Param::kSyncMode) != 0.f;
#if VANTLE_MULTI_OSC_AVX2
    const bool wide = Dsp::hasAvx2();
#else
    const bool wide = false;
#endif
    // The table size picks the kernel instantiation; any other size renders nothing, and the
    // phases stand still.
    switch (table->size())
    {
    case VoiceKernel<12>::kTableSize:
        render<12>(out0, out1, data.numSamples, synced, wide);
        break;
    case VoiceKernel<13>::kTableSize:
        render<13>(out0, out1, data.numSamples, synced, wide);
        break;
    default:
        break;
    }
    return true;
}

template <int IndexBits>
void Processor::render(float* out0, float* out1, int32_t numSamples, bool synced,
                       [[maybe_unused]] bool wide) noexcept
{
    using Kernel = VoiceKernel<IndexBits>;
    // Run length as an unsigned count for advancePhase.
    const auto n = static_cast<uint32_t>(numSamples);
    for (std::size_t v = 0; v < kVoiceCount; ++v)
    {
        const float gain = voiceGains[v] * outputGainLinear;
        // A silent voice skips the table reads, but its phases still advance, so it comes back in
        // step when density raises its gain.
        if (gain > 0.f)
        {
            const float* octave = table->octave(octaves[v]);
            const float gainL = gain * panL[v];
            const float gainR = gain * panR[v];
#if VANTLE_MULTI_OSC_AVX2
            if (wide)
            {
                // The synced kernels receive both phases and the restart ratio; the plain kernels
                // return the advanced phase, which is stored back.
                if (synced)
                    Kernel::addSyncedWide(octave, phases[v], voiceIncrements[v], syncPhases[v],
                                          voiceSyncIncrements[v], restartRatios[v], gainL, gainR,
                                          out0, out1, numSamples);
                else
                    phases[v] = Kernel::addWide(octave, phases[v], voiceIncrements[v], gainL, gainR,
                                                out0, out1, numSamples);
                // Skips the scalar kernels below, which would add the same samples a second time.
                continue;
            }
#endif
            if (synced)
                Kernel::addSynced(octave, phases[v], voiceIncrements[v], syncPhases[v],
                                  voiceSyncIncrements[v], restartRatios[v], gainL, gainR, out0,
                                  out1, numSamples);
            else
                phases[v] = Kernel::add(octave, phases[v], voiceIncrements[v], gainL, gainR, out0,
                                        out1, numSamples);
        }
        else if (synced)
        {
            // Advances the audible and sync phases together, as addSynced would, without writing
            // output.
            Kernel::advanceSynced(phases[v], voiceIncrements[v], syncPhases[v],
                                  voiceSyncIncrements[v], restartRatios[v], numSamples);
        }
        else
        {
            // A silent free-running voice costs one multiply-add for the whole run.
            phases[v] = advancePhase(phases[v], voiceIncrements[v], n);
        }
    }
}

} // namespace Tolvek::Components::Generator::MultiOsc
