#pragma once

// A host's automation run in the tests' text format (tests/plugin/automation/README.md): the
// segments a host played through one processor instance, each a reconfiguration at a rate and
// block size, one note, and the parameter points it set before chosen calls.

#include "pluginterfaces/vst/vsttypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantle::Test
{

struct AutomationSet
{
    Steinberg::int32 at = 0; // samples into the segment, where a call starts
    Steinberg::Vst::ParamID id = 0;
    Steinberg::Vst::ParamValue value = 0.0;
};

struct AutomationSegment
{
    double sampleRate = 0.0;
    Steinberg::int32 block = 0;    // samples the segment processes, maxSamplesPerBlock too
    Steinberg::int32 subBlock = 0; // samples per process call, the last call may be shorter
    Steinberg::int16 channel = 1;  // 1..16 as written; the event carries channel - 1
    Steinberg::int16 note = 0;
    std::vector<AutomationSet> sets; // in the file's order, at never decreasing
};

struct AutomationRun
{
    std::vector<AutomationSegment> segments;
};

// The notes sit this far into the first and the last call of a segment.
inline constexpr Steinberg::int32 kAutomationNoteOffset = 10;

struct ParsedAutomationRun
{
    AutomationRun run;
    std::string error; // empty when every line was read; else "line N: what is wrong"
};

// Every line must be one of the two kinds, with all its fields in range; the first line that
// is not stops the reading.
ParsedAutomationRun parseAutomationRun(std::string_view text);

// The run as text that parseAutomationRun reads back to the same run.
std::string formatAutomationRun(const AutomationRun& run);

} // namespace Vantle::Test
