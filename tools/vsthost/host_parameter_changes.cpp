/*
 * Host-side parameter queues handed to a plug-in for one block. HostParameterChanges holds a
 * vector of queues and a count of those in use. Both the plug-in's addParameterData and the host's
 * addPoint go through queueOf. queueOf finds a used queue by id or takes the next slot, resetting
 * a kept queue or allocating a new one. Each queue keeps its points sorted by offset through
 * binary search, and getPoint refuses any index marked by failPointAt.
 */
#include "tools/vsthost/host_parameter_changes.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::VstHost
{

int32 PLUGIN_API HostParamValueQueue::getPointCount()
{
    return static_cast<int32>(points.size());
}

tresult PLUGIN_API HostParamValueQueue::getPoint(int32 index, int32& sampleOffset,
                                                 ParamValue& value)
{
    // An index marked by failPointAt is refused even though its point exists, so the plug-in sees
    // a read fail part-way through a queue.
    if (index < 0 || index >= getPointCount() || failing.count(index)) return kResultFalse;
    const Point& point = points[static_cast<std::size_t>(index)];
    sampleOffset = point.offset;
    value = point.value;
    return kResultOk;
}

tresult PLUGIN_API HostParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Binary search for the first point whose offset is not below sampleOffset. With offsets 0, 32
    // and 64 and a new offset 40, at lands on 64 and index becomes 2.
    const auto at =
        std::lower_bound(points.begin(), points.end(), sampleOffset,
                         [](const Point& p, int32 offset) { return p.offset < offset; });
    // The insertion position is also the position of a point whose value is replaced, so index is
    // right in both branches.
    index = static_cast<int32>(at - points.begin());
    // The plug-in calls from its own code: not even a failed allocation may escape.
    try
    {
        if (at != points.end() && at->offset == sampleOffset)
            at->value = value;
        else
            points.insert(at, {sampleOffset, value});
    }
    catch (...)
    {
        return kOutOfMemory;
    }
    return kResultOk;
}

void HostParamValueQueue::reset(ParamID newId)
{
    id = newId;
    points.clear();
    failing.clear();
}

IParamValueQueue* PLUGIN_API HostParameterChanges::getParameterData(int32 index)
{
    // Only the first used queues are reported; slots beyond them are kept from earlier blocks but
    // stay hidden.
    if (index < 0 || index >= used) return nullptr;
    return queues[static_cast<std::size_t>(index)];
}

IParamValueQueue* PLUGIN_API HostParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    return queueOf(id, index);
}

HostParamValueQueue* HostParameterChanges::queueOf(ParamID id, int32& index)
{
    // A linear search over the used queues, so a repeated id shares one queue and queues keep the
    // order in which ids first came.
    for (int32 i = 0; i < used; ++i)
    {
        if (queues[static_cast<std::size_t>(i)]->getParameterId() == id)
        {
            index = i;
            return queues[static_cast<std::size_t>(i)];
        }
    }
    // A slot left by clear is reused and given the new id, so meeting a parameter seen in an
    // earlier block allocates nothing.
    if (static_cast<std::size_t>(used) < queues.size())
    {
        queues[static_cast<std::size_t>(used)]->reset(id);
    }
    else
    {
        try
        {
            queues.push_back(owned(new HostParamValueQueue(id)));
        }
        catch (...)
        {
            return nullptr;
        }
    }
    // used grows only after a queue exists, so a failed push_back leaves the count as it was.
    index = used++;
    return queues[static_cast<std::size_t>(index)];
}

HostParamValueQueue* HostParameterChanges::addPoint(ParamID id, int32 sampleOffset,
                                                    ParamValue value)
{
    int32 index = 0;
    HostParamValueQueue* queue = queueOf(id, index);
    if (!queue) return nullptr;
    int32 pointIndex = 0;
    queue->addPoint(sampleOffset, value, pointIndex);
    return queue;
}

} // namespace Vantle::VstHost
