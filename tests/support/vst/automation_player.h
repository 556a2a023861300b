#pragma once

// Plays automation runs (tests/support/vst/automation_run.h) into one processor instance as
// the format says a host does, and measures what comes out: every sample of both output
// channels, the first one that is not finite and the loudest one that is. An edit controller,
// when given, gets every set too. Reached only through the VST3 interfaces, so the linked
// plug-in and the loaded bundle play alike.

#include "tests/support/vst/automation_run.h"
#include "tests/support/vst/process_data_builder.h"
#include "tools/vsthost/host_event_list.h"
#include "tools/vsthost/host_parameter_changes.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <memory>
#include <string>

namespace Vantle::Test
{

// What one segment put out.
struct SegmentOutcome
{
    double peak = 0.0;                    // the largest magnitude among the finite samples
    Steinberg::int32 peakAt = -1;         // its sample in the segment
    Steinberg::int32 firstNonFinite = -1; // -1 when every sample is finite
    std::string hostError;                // the first host call that did not succeed

    bool finite() const { return firstNonFinite < 0; }
    double peakDb() const; // of the finite samples
};

class AutomationPlayer
{
public:
    // The processor freshly created and initialized (so in its default state); its event input
    // and audio output buses are activated here.
    AutomationPlayer(Steinberg::Vst::IComponent& component,
                     Steinberg::Vst::IAudioProcessor& processor,
                     Steinberg::Vst::IEditController* controller = nullptr);
    AutomationPlayer(const AutomationPlayer&) = delete;
    AutomationPlayer& operator=(const AutomationPlayer&) = delete;

    SegmentOutcome play(const AutomationSegment& segment);

private:
    void reconfigure(const AutomationSegment& segment, SegmentOutcome& outcome);

    Steinberg::Vst::IComponent& component;
    Steinberg::Vst::IAudioProcessor& processor;
    Steinberg::Vst::IEditController* controller;
    std::unique_ptr<ProcessDataBuilder> block;
    VstHost::HostEventList events;
    VstHost::HostParameterChanges changes;
    Steinberg::int64 samplesPlayed = 0;
};

} // namespace Vantle::Test
