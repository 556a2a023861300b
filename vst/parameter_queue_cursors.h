#pragma once

// The host's parameter queues of one block, read once at its start and handed out sub-block
// by sub-block through a cursor per queue. Each sub-block [first, end) receives exactly the
// points whose offset lies in it, in queue order and then in point order, whatever order the
// host keeps its points in, so a block costs one pass over its points rather than one per
// sub-block.
//
// A queue whose offsets ever go down, and every point or queue beyond the room reserved at
// set-up, is read straight from the host at each sub-block instead: slower, same result.
//
// Threads: allocate and release on the UI thread while the host is not processing; take and
// apply on the audio thread, allocation-free, lock-free and noexcept.

#include "vst/realtime_callback.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstdint>
#include <vector>

namespace VstImpl
{

using ParameterCallback =
    RealtimeCallback<void(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue)>;

class ParameterQueueCursors
{
public:
    // Room for hosts that automate every parameter, or a few of them at every sample of a
    // long block.
    static constexpr int32_t kQueueCapacity = 1024;
    static constexpr int32_t kPointCapacity = 4096;

    // Throws std::bad_alloc and then holds no room. [ui]
    void allocate();
    void release() noexcept;

    // Starts a block of numSamples: points at offsets outside [0, numSamples) and points the
    // host does not return with kResultOk are never handed out. changes may be null. [audio]
    void take(Steinberg::Vst::IParameterChanges* changes, int32_t numSamples) noexcept;

    // The points of [first, end) to callback. Sub-blocks must come in order, from the first
    // offset of the block on, each starting where the last one ended. [audio]
    void apply(int64_t first, int64_t end, const ParameterCallback& callback) noexcept;

private:
    struct Point
    {
        int32_t offset;
        Steinberg::Vst::ParamValue value;
    };
    struct Cursor
    {
        Steinberg::Vst::IParamValueQueue* queue;
        Steinberg::Vst::ParamID tag;
        int32_t next; // first point in points not yet handed out
        int32_t end;  // past its last point in points
        bool direct;  // read from the host at each sub-block
    };

    // Copies the queue's points into points; false, with nothing kept, when they do not fit
    // or their offsets go down. [audio]
    bool cache(Steinberg::Vst::IParamValueQueue& queue, Cursor& cursor) noexcept;
    void applyDirect(Steinberg::Vst::IParamValueQueue& queue, Steinberg::Vst::ParamID tag,
                     int64_t first, int64_t end, const ParameterCallback& callback) noexcept;

    std::vector<Point> points;
    std::vector<Cursor> cursors;
    Steinberg::Vst::IParameterChanges* changes = nullptr;
    int32_t blockSamples = 0;
    int32_t hostQueues = 0;
    int32_t usedPoints = 0;
    int32_t usedCursors = 0;
};

} // namespace VstImpl
