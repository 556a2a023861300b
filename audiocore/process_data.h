#pragma once

// What every processor's process() receives for one run: at most 32 frames
// at the host rate (64 inside a voice), the buses it renders in place and a
// copy of the host's transport.

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <cstdint>

namespace Tolvek::AudioCore
{

template <typename Buffers, typename Context>
struct TProcessData
{
    int32_t numSamples = 0;
    int32_t numInputs = 0;
    int32_t numOutputs = 0;
    // Running sample position of the run's first frame.
    int64_t position = 0;
    Buffers* inputs = nullptr;
    Buffers* outputs = nullptr;
    Context processContext{};
};

using EngineProcessData =
    TProcessData<Steinberg::Vst::AudioBusBuffers, Steinberg::Vst::ProcessContext>;

} // namespace Tolvek::AudioCore
