/*
 * Drives one processor instance through automation segments as a host would. reconfigure stops
 * processing, applies the segment's sample rate and block size, restarts and builds a fresh
 * ProcessDataBuilder; play then cuts the segment into calls of subBlock samples, sends a note-on
 * in the first and a note-off in the last, hands each set over as a parameter change (and to the
 * controller) and scans both outputs. samplesPlayed keeps counting across segments, so continuous
 * time never restarts, and only the first host error is kept.
 */
#include "tests/support/vst/automation_player.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::Test
{

double SegmentOutcome::peakDb() const
{
    return peak > 0.0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

AutomationPlayer::AutomationPlayer(IComponent& component, IAudioProcessor& processor,
                                   IEditController* controller)
    : component(component)
    , processor(processor)
    , controller(controller)
{
    // Event input 0 and audio output 0; what these calls answer is not checked.
    component.activateBus(kEvent, kInput, 0, true);
    component.activateBus(kAudio, kOutput, 0, true);
}

void AutomationPlayer::reconfigure(const AutomationSegment& segment, SegmentOutcome& outcome)
{
    // Keeps the first failing call only, so a later failure cannot hide its cause.
    auto expectOk = [&](tresult result, const char* call)
    {
        if (result != kResultOk && outcome.hostError.empty())
            outcome.hostError = std::string(call) + " answered " + std::to_string(result);
    };
    // Stopping an instance that is not running may be refused; only the way back is checked.
    processor.setProcessing(false);
    component.setActive(false);
    // The segment's block is the largest call the processor is promised.
    ProcessSetup setup{kRealtime, kSample32, segment.block, segment.sampleRate};
    expectOk(processor.setupProcessing(setup), "setupProcessing");
    expectOk(component.setActive(true), "setActive(true)");
    expectOk(processor.setProcessing(true), "setProcessing(true)");

    // Buffers sized for the largest call: subBlock, or the whole block when that is shorter (block
    // 100, subBlock 256 gives 100).
    block = std::make_unique<ProcessDataBuilder>(std::min(segment.subBlock, segment.block));
    block->withEvents(&events).withParameterChanges(&changes);
    ProcessContext& context = block->context();
    // Clears what a previous segment left in the context before the fields are set again.
    context = ProcessContext{};
    context.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
                    ProcessContext::kContTimeValid | ProcessContext::kProjectTimeMusicValid;
    context.sampleRate = segment.sampleRate;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    // The context lives in the builder, so it is rebuilt with each reconfigure.
    block->data().processContext = &context;
}

SegmentOutcome AutomationPlayer::play(const AutomationSegment& segment)
{
    SegmentOutcome outcome;
    reconfigure(segment, outcome);
    ProcessData& data = block->data();
    // The parser keeps sets in order of their sample, so one cursor walks them once per segment.
    auto nextSet = segment.sets.begin();
    // Block 1000 with subBlock 256 makes calls at 0, 256, 512 and 768 of 256, 256, 256 and 232
    // samples.
    for (int32 start = 0; start < segment.block; start += segment.subBlock)
    {
        const int32 n = std::min(segment.subBlock, segment.block - start);
        // When block is not longer than subBlock, the single call carries both the note-on and the
        // note-off.
        const bool last = start + n >= segment.block;
        events.clear();
        if (start == 0)
            events.add(VstHost::noteOnEvent(kAutomationNoteOffset, segment.note, 0.5f,
                                            int16(segment.channel - 1)));
        if (last)
            events.add(VstHost::noteOffEvent(kAutomationNoteOffset, segment.note, 0.f,
                                             int16(segment.channel - 1)));
        changes.clear();
        // Each set due by this call's start goes in at offset 0; the parser only allows sets at
        // call starts, so each lands in the call that begins at its sample.
        for (; nextSet != segment.sets.end() && nextSet->at <= start; ++nextSet)
        {
            // A point at an offset already held replaces it: the last set of an id counts.
            changes.addPoint(nextSet->id, 0, nextSet->value);
            if (controller &&
                controller->setParamNormalized(nextSet->id, nextSet->value) != kResultOk &&
                outcome.hostError.empty())
                outcome.hostError =
                    "the controller refused parameter " + std::to_string(nextSet->id);
        }

        block->setNumSamples(n);
        // Continuous time counts every sample this player has played, across all segments.
        block->context().continousTimeSamples = samplesPlayed;
        const tresult result = processor.process(data);
        if (result != kResultOk && outcome.hostError.empty())
            outcome.hostError = "process answered " + std::to_string(result) + " at sample " +
                                std::to_string(start);
        for (int32 channel = 0; channel < 2; ++channel)
        {
            const auto samples = block->output(channel).first(std::size_t(n));
            for (int32 i = 0; i < n; ++i)
            {
                const double magnitude = std::fabs(double(samples[std::size_t(i)]));
                // Non-finite samples never enter the peak; the comparison keeps the earliest one
                // across both channels, since channel 1 may fail before the sample channel 0
                // recorded.
                if (!std::isfinite(magnitude))
                {
                    if (outcome.firstNonFinite < 0 || start + i < outcome.firstNonFinite)
                        outcome.firstNonFinite = start + i;
                }
                else if (magnitude > outcome.peak)
                {
                    outcome.peak = magnitude;
                    outcome.peakAt = start + i;
                }
            }
        }
        // Advanced after the scan, so the next call's context starts where this one ended.
        samplesPlayed += n;
    }
    return outcome;
}

} // namespace Vantle::Test
