#pragma once

// Turns one host process call into sub-blocks of at most kSubBlockSize
// samples and each sub-block into slices that end at its events' offsets, so
// parameter points land at 32-sample granularity and events on their exact
// sample. It renders into its own buffers, keeps the running sample position
// and the musical clock, and reaches the engine only through three callbacks
// that the audio component installs:
//   process   (TProcessData&)                  renders one slice
//   event     (Event&, int64 running position) delivers one accepted event
//   parameter (ParamID, normalized value)      applies one parameter point
//
// Threads: setup, release, setSampleRate and the callback setters on the UI
// thread while the host is not processing; process and everything it calls
// on the audio thread, allocation-free, lock-free and noexcept.

#include "vst/event_filter.h"
#include "vst/event_list.h"
#include "vst/parameter_queue_cursors.h"
#include "vst/realtime_callback.h"
#include "vst/transport_tracker.h"

#include "audiocore/bus_buffer.h"
#include "audiocore/process_data.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstevents.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VstImpl
{

using ProcessCallback = RealtimeCallback<void(Tolvek::AudioCore::EngineProcessData&)>;
using EventCallback = RealtimeCallback<void(Steinberg::Vst::Event&, int64_t)>;

class ProcessDataAdapter
{
public:
    // The longest run the engine is ever given and the length of every
    // internal channel buffer.
    static constexpr int32_t kSubBlockSize = 32;
    // Channels per internal bus, whatever the bus reports: room for every
    // layout the engine handles without a second allocation.
    static constexpr int32_t kChannelsPerBus = 4;

    // May throw on allocation. [ui]
    ProcessDataAdapter() = default;
    ProcessDataAdapter(const ProcessDataAdapter&) = delete;
    ProcessDataAdapter& operator=(const ProcessDataAdapter&) = delete;

    // Event-bus snapshot (only while the filter holds no bus yet, so setup may
    // run again after release without doubling the buses), then buffers of
    // kSubBlockSize frames for every audio bus of the component and room for
    // the parameter points of a block. Buffers held from an earlier setup are
    // freed first. May throw std::bad_alloc; then no buffers are held. [ui]
    void setup(Steinberg::Vst::IComponent* component);
    // Frees the buffers and the room for parameter points; callbacks, event
    // filter, clock and position stay.
    void release() noexcept;
    bool isSetUp() const noexcept { return prepared; }

    // Fills the process data (numSamples already set) with one record per
    // audio bus of the component, output buses then input buses; the buses
    // that answer getBusInfo get kChannelsPerBus zeroed channels each, in the
    // first records. May throw std::bad_alloc and then holds no buffers. [ui]
    void allocateBuffers(Steinberg::Vst::IComponent* component);

    void setSampleRate(double rate) noexcept { transport.setSampleRate(rate); }

    void setProcessCallback(ProcessCallback callback) noexcept { processCallback = callback; }
    void setEventCallback(EventCallback callback) noexcept { eventCallback = callback; }
    void setParameterCallback(ParameterCallback callback) noexcept { parameterCallback = callback; }

    // One host block. Does nothing before setup or after release. [audio]
    void process(Steinberg::Vst::ProcessData& data) noexcept;
    // The sub-block loop over n samples of the host block; n below 1 is a
    // parameter flush: every point at a non-negative offset is applied,
    // nothing is rendered, no event is delivered. The block's parameter
    // points are read once and each sub-block applies those in its range,
    // queue by queue, before any of its audio. [audio]
    void processBlocks(int32_t n, Steinberg::Vst::ProcessData& data) noexcept;
    // Renders one sub-block of count samples in slices cut at the list's
    // offsets, delivering each event where the audio stands.
    // kResultFalse without output buffers. [audio]
    Steinberg::tresult renderBlock(EventList& list, int32_t count) noexcept;

    const Tolvek::AudioCore::EngineProcessData& processData() const noexcept { return engineData; }
    int64_t position() const noexcept { return engineData.position; }
    const TransportTracker& transportTracker() const noexcept { return transport; }
    EventFilter& eventFilter() noexcept { return filter; }

private:
    void clearHostOutputs(Steinberg::Vst::ProcessData& host, int32_t count) noexcept;
    void moveChannels(std::ptrdiff_t samples) noexcept;
    void rewindChannels() noexcept;
    void takeBusLayout(const Steinberg::Vst::ProcessData& host) noexcept;
    void copyInput(const Steinberg::Vst::ProcessData& host, int32_t offset, int32_t count) noexcept;
    void copyOutput(Steinberg::Vst::ProcessData& host, int32_t offset, int32_t count) noexcept;

    Tolvek::AudioCore::EngineProcessData engineData;
    TransportTracker transport;
    EventFilter filter;
    ProcessCallback processCallback;
    EventCallback eventCallback;
    ParameterCallback parameterCallback;

    ParameterQueueCursors parameterPoints;

    // What setup allocated: one buffer per audio bus, empty for a bus that did
    // not answer. The engine may be handed fewer buses and channels per
    // block, never more.
    std::vector<Tolvek::AudioCore::BusBuffer> outputBuffers;
    std::vector<Tolvek::AudioCore::BusBuffer> inputBuffers;
    // The records the engine sees, one per buffer, pointing at its channels.
    std::vector<Steinberg::Vst::AudioBusBuffers> outputBuses;
    std::vector<Steinberg::Vst::AudioBusBuffers> inputBuses;
    bool prepared = false;
};

} // namespace VstImpl
