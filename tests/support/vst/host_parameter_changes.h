#pragma once

// The host's parameter queues for one block: one queue per parameter id, its
// points kept in ascending sample offset as hosts deliver them. Offsets are
// not checked against any block, so a test can hand a plug-in points outside
// it; chosen points can be made to fail.

#include "tests/support/vst/host_object.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <memory>
#include <set>
#include <vector>

namespace Vantle::Test
{

class HostParamValueQueue : public HostObject<Steinberg::Vst::IParamValueQueue>
{
public:
    explicit HostParamValueQueue(Steinberg::Vst::ParamID id)
        : id(id)
    {
    }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override;
    // kResultFalse outside 0..count-1 and for a failed index.
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    // Inserted in offset order; a point at an offset already held replaces
    // its value. index receives the point's position.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset,
                                           Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

    void failPointAt(Steinberg::int32 index) { failing.insert(index); }

private:
    struct Point
    {
        Steinberg::int32 offset;
        Steinberg::Vst::ParamValue value;
    };

    Steinberg::Vst::ParamID id;
    std::vector<Point> points;
    std::set<Steinberg::int32> failing;
};

class HostParameterChanges : public HostObject<Steinberg::Vst::IParameterChanges>
{
public:
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    // Null outside 0..count-1.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    // The queue of that id, created at the end when absent.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

    // Shorthand for a test: the queue of id gets a point.
    HostParamValueQueue& addPoint(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset,
                                  Steinberg::Vst::ParamValue value);
    HostParamValueQueue* queueAt(Steinberg::int32 index);
    void clear() { queues.clear(); }

private:
    std::vector<std::unique_ptr<HostParamValueQueue>> queues;
};

} // namespace Vantle::Test
