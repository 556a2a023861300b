#pragma once

// Process buffers owned by the engine: allocated once at set-up on the UI
// thread, then only read and written on the audio thread.

#include "audiocore/process_data.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstddef>
#include <cstdint>

namespace Tolvek::AudioCore
{

// Every channel array is 16-byte aligned so the sample loops can vectorise.
inline constexpr std::size_t kChannelAlignment = 16;

// numChannels zero-filled channels of numSamples floats; silence flags 0.
// Throws std::bad_alloc for a negative count or when memory runs out, and
// then leaves the record as it was. The record must not hold channels yet.
void allocateBusBuffers(Steinberg::Vst::AudioBusBuffers& buffers, int32_t numChannels,
                        int32_t numSamples);

// Frees what allocateBusBuffers gave the record and leaves it without
// channels; a record that holds none is left alone.
void freeBusBuffers(Steinberg::Vst::AudioBusBuffers& buffers) noexcept;

namespace BusBuffers
{

// count zeroed records, to be given back through release(). Throws
// std::bad_alloc for a negative count or when memory runs out.
Steinberg::Vst::AudioBusBuffers* allocateArray(int32_t count);

// Frees every input and output record's channels, then both record arrays,
// and leaves the process data without buses. Safe to call twice.
void release(EngineProcessData& data) noexcept;

} // namespace BusBuffers

} // namespace Tolvek::AudioCore
