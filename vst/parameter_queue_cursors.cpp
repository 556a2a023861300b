/*
 * take copies each host queue's in-block points once into a preallocated array and gives the queue
 * a cursor over its slice; apply then moves every cursor forward one sub-block at a time. A queue
 * that cannot be cached keeps a cursor marked direct, and queues beyond the cursor room get none.
 * Both kinds are rescanned from the host on each sub-block. Without allocate there is no room, so
 * every queue is read directly.
 */
#include "vst/parameter_queue_cursors.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace VstImpl
{

void ParameterQueueCursors::allocate()
{
    release();
    try
    {
        // take and apply use size() as the room, so the capacity must exist as elements rather
        // than as reserved space.
        points.resize(kPointCapacity);
        cursors.resize(kQueueCapacity);
    }
    catch (...)
    {
        release();
        throw;
    }
}

void ParameterQueueCursors::release() noexcept
{
    // Swapped with empty ones: assigning {} would keep the memory.
    std::vector<Point>().swap(points);
    std::vector<Cursor>().swap(cursors);
    changes = nullptr;
    hostQueues = usedPoints = usedCursors = 0;
}

void ParameterQueueCursors::take(IParameterChanges* hostChanges, int32_t numSamples) noexcept
{
    changes = hostChanges;
    // A negative length becomes 0, which puts every offset outside [0, blockSamples), so nothing
    // is handed out.
    blockSamples = std::max(numSamples, int32_t{0});
    hostQueues = changes ? std::max(changes->getParameterCount(), int32{0}) : 0;
    usedPoints = usedCursors = 0;

    const auto room = static_cast<int32_t>(cursors.size());
    for (int32_t i = 0; i < hostQueues && i < room; ++i)
    {
        Cursor& cursor = cursors[static_cast<std::size_t>(usedCursors)];
        cursor.queue = changes->getParameterData(i);
        // A null queue takes no cursor: usedCursors stays, and the next queue reuses the slot.
        if (!cursor.queue) continue;
        cursor.tag = cursor.queue->getParameterId();
        cursor.direct = !cache(*cursor.queue, cursor);
        ++usedCursors;
    }
}

bool ParameterQueueCursors::cache(IParamValueQueue& queue, Cursor& cursor) noexcept
{
    cursor.next = cursor.end = usedPoints;
    const int32 count = queue.getPointCount();
    int32_t last = 0;
    for (int32 j = 0; j < count; ++j)
    {
        int32 offset = 0;
        ParamValue value = 0.0;
        if (queue.getPoint(j, offset, value) != kResultOk) continue;
        // Points outside the block are skipped before the order test, so they neither break the
        // order nor take room.
        if (offset < 0 || offset >= blockSamples) continue;
        // Example: offsets 10 then 4 go down, while 3 then 3 pass. On failure end falls back to
        // next, which leaves an empty slice and usedPoints unchanged for the next queue.
        if (offset < last || cursor.end == static_cast<int32_t>(points.size()))
        {
            cursor.end = cursor.next;
            return false;
        }
        last = offset;
        points[static_cast<std::size_t>(cursor.end++)] = {offset, value};
    }
    usedPoints = cursor.end;
    return true;
}

void ParameterQueueCursors::apply(int64_t first, int64_t end,
                                  const ParameterCallback& callback) noexcept
{
    for (int32_t i = 0; i < usedCursors; ++i)
    {
        Cursor& cursor = cursors[static_cast<std::size_t>(i)];
        if (cursor.direct)
        {
            applyDirect(*cursor.queue, cursor.tag, first, end, callback);
            continue;
        }
        // Earlier sub-blocks took every point before first.
        for (;
             cursor.next < cursor.end && points[static_cast<std::size_t>(cursor.next)].offset < end;
             ++cursor.next)
            callback(cursor.tag, points[static_cast<std::size_t>(cursor.next)].value);
    }
    for (int32_t i = static_cast<int32_t>(cursors.size()); i < hostQueues; ++i)
        if (IParamValueQueue* queue = changes->getParameterData(i))
            applyDirect(*queue, queue->getParameterId(), first, end, callback);
}

void ParameterQueueCursors::applyDirect(IParamValueQueue& queue, ParamID tag, int64_t first,
                                        int64_t end, const ParameterCallback& callback) noexcept
{
    // Example: first -5 and end 600 in a 512-sample block read offsets 0..511.
    const int64_t from = std::max<int64_t>(first, 0);
    const int64_t to = std::min<int64_t>(end, blockSamples);
    const int32 count = queue.getPointCount();
    for (int32 j = 0; j < count; ++j)
    {
        int32 offset = 0;
        ParamValue value = 0.0;
        if (queue.getPoint(j, offset, value) != kResultOk) continue;
        if (offset >= from && offset < to) callback(tag, value);
    }
}

} // namespace VstImpl
