#pragma once

// The engine's event record: a host event's fields and payload plus the
// running sample position at which it takes effect and one float of the
// engine's own. Built on the audio thread from every accepted host event.

#include "pluginterfaces/vst/ivstevents.h"

#include <cstdint>

namespace Tolvek::AudioCore
{

// Engine-internal type, outside the VST3 range: moves one voice to a new key.
inline constexpr uint16_t kGlideEvent = 1000;

struct ProcessorEvent
{
    int32_t busIndex = 0;
    int32_t sampleOffset = 0;
    double ppqPosition = 0.0;
    uint16_t flags = 0;
    uint16_t type = 0; // Steinberg::Vst::Event::EventTypes or kGlideEvent
    union
    {
        Steinberg::Vst::NoteOnEvent noteOn{};
        Steinberg::Vst::NoteOffEvent noteOff;
        Steinberg::Vst::DataEvent data;
        Steinberg::Vst::PolyPressureEvent polyPressure;
        Steinberg::Vst::NoteExpressionValueEvent noteExpressionValue;
        Steinberg::Vst::NoteExpressionTextEvent noteExpressionText;
        Steinberg::Vst::ChordEvent chord;
        Steinberg::Vst::ScaleEvent scale;
        Steinberg::Vst::LegacyMIDICCOutEvent midiCCOut;
    };
    int64_t position = 0;
    // 0 for host events; a glide's target key, (pitch - 64) / 64.
    float value = 0.f;
};

} // namespace Tolvek::AudioCore
