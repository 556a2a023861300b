#pragma once

// The host's parameter queues for one block: one queue per parameter, its points in
// ascending sample offset. Queues are kept between blocks (cleared, not freed), so a render
// allocates only while it meets parameters it has not met before. [audio for reading]

#include "tools/host/host_object.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <vector>

namespace Vantle::Host
{

class ParamValueQueue : public HostObject<Steinberg::Vst::IParamValueQueue>
{
public:
    explicit ParamValueQueue(Steinberg::Vst::ParamID id)
        : id(id)
    {
    }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override
    {
        return static_cast<Steinberg::int32>(points.size());
    }
    // kResultFalse outside 0..count-1.
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    // Inserted in offset order; a point at an offset already held replaces its value.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset,
                                           Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

    // Empty, for another parameter: queues are reused from block to block.
    void reset(Steinberg::Vst::ParamID newId)
    {
        id = newId;
        points.clear();
    }

private:
    struct Point
    {
        Steinberg::int32 offset;
        Steinberg::Vst::ParamValue value;
    };

    Steinberg::Vst::ParamID id;
    std::vector<Point> points;
};

class ParameterChanges : public HostObject<Steinberg::Vst::IParameterChanges>
{
public:
    Steinberg::int32 PLUGIN_API getParameterCount() override { return used; }
    // Null outside 0..count-1.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    // The queue of that id, added at the end when absent.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

    void addPoint(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset,
                  Steinberg::Vst::ParamValue value);
    void clear();

private:
    std::vector<Steinberg::IPtr<ParamValueQueue>> queues;
    Steinberg::int32 used = 0;
};

} // namespace Vantle::Host
