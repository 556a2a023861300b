/*
 * Parameter queues sit behind unique_ptr, so their addresses stay fixed as more queues are added.
 * Each queue keeps its points sorted by offset. The test shorthand addPoint finds or creates the
 * queue, then inserts the point.
 */
#include "tests/support/vst/host_parameter_changes.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::Test
{

int32 PLUGIN_API HostParamValueQueue::getPointCount()
{
    return static_cast<int32>(points.size());
}

tresult PLUGIN_API HostParamValueQueue::getPoint(int32 index, int32& sampleOffset,
                                                 ParamValue& value)
{
    // failing holds positions, not points, so an insert ahead of a failed position moves another
    // point into it.
    if (index < 0 || index >= getPointCount() || failing.count(index)) return kResultFalse;
    const Point& point = points[static_cast<size_t>(index)];
    sampleOffset = point.offset;
    value = point.value;
    return kResultOk;
}

tresult PLUGIN_API HostParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // lower_bound finds the first point at or after the offset. With points at 0 and 32, offset 16
    // is inserted at index 1, while offset 32 overwrites the point at index 1.
    const auto at =
        std::lower_bound(points.begin(), points.end(), sampleOffset,
                         [](const Point& p, int32 offset) { return p.offset < offset; });
    index = static_cast<int32>(at - points.begin());
    if (at != points.end() && at->offset == sampleOffset)
        at->value = value;
    else
        points.insert(at, {sampleOffset, value});
    return kResultOk;
}

int32 PLUGIN_API HostParameterChanges::getParameterCount()
{
    return static_cast<int32>(queues.size());
}

IParamValueQueue* PLUGIN_API HostParameterChanges::getParameterData(int32 index)
{
    return queueAt(index);
}

HostParamValueQueue* HostParameterChanges::queueAt(int32 index)
{
    if (index < 0 || index >= getParameterCount()) return nullptr;
    return queues[static_cast<size_t>(index)].get();
}

IParamValueQueue* PLUGIN_API HostParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // A linear search by id keeps one queue per id, so a repeated id gets back its existing queue
    // and index.
    for (size_t i = 0; i < queues.size(); ++i)
    {
        if (queues[i]->getParameterId() == id)
        {
            index = static_cast<int32>(i);
            return queues[i].get();
        }
    }
    queues.push_back(std::make_unique<HostParamValueQueue>(id));
    index = static_cast<int32>(queues.size() - 1);
    return queues.back().get();
}

HostParamValueQueue& HostParameterChanges::addPoint(ParamID id, int32 sampleOffset,
                                                    ParamValue value)
{
    int32 index = 0;
    addParameterData(id, index);
    // Takes the concrete queue at the index addParameterData reported, so no cast from the
    // interface pointer is needed.
    HostParamValueQueue& queue = *queues[static_cast<size_t>(index)];
    int32 pointIndex = 0;
    queue.addPoint(sampleOffset, value, pointIndex);
    return queue;
}

} // namespace Vantle::Test
