#pragma once

// The host's parameter queues for one block: one queue per parameter id, its points kept in
// ascending sample offset as hosts deliver them. Offsets are not checked against any block,
// so a caller can hand a plug-in points outside it; chosen points can be made to fail as a
// misbehaving host's would. Queues are kept between blocks (cleared, not freed), so a render
// allocates only while it meets parameters it has not met before. [ui for filling, audio for
// reading]

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <set>
#include <vector>

namespace Vantle::VstHost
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
    // Inserted in offset order; a point at an offset already held replaces its value. index
    // receives the point's position.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset,
                                           Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

    void failPointAt(Steinberg::int32 index) { failing.insert(index); }
    // Empty and without failures, for another parameter: queues are reused from block to
    // block.
    void reset(Steinberg::Vst::ParamID newId);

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
    Steinberg::int32 PLUGIN_API getParameterCount() override { return used; }
    // Null outside 0..count-1.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    // The queue of that id, added at the end when absent; null when out of memory.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

    // The queue of id gets a point; that queue, or null when out of memory.
    HostParamValueQueue* addPoint(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset,
                                  Steinberg::Vst::ParamValue value);
    void clear() { used = 0; }

private:
    HostParamValueQueue* queueOf(Steinberg::Vst::ParamID id, Steinberg::int32& index);

    std::vector<Steinberg::IPtr<HostParamValueQueue>> queues;
    Steinberg::int32 used = 0;
};

} // namespace Vantle::VstHost
