#pragma once

// The host side of IComponentHandler: records every call from an edit
// controller in order, so a test can check what the host was told.

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <vector>

namespace Vantle::Test
{

class RecordingComponentHandler : public VstHost::HostObject<Steinberg::Vst::IComponentHandler>
{
public:
    enum class Call
    {
        BeginEdit,
        PerformEdit,
        EndEdit,
        RestartComponent
    };

    struct Record
    {
        Call call;
        Steinberg::Vst::ParamID id = 0;         // edits only
        Steinberg::Vst::ParamValue value = 0.0; // PerformEdit only
        Steinberg::int32 flags = 0;             // RestartComponent only
    };

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    const std::vector<Record>& records() const { return calls; }
    void clear() { calls.clear(); }

private:
    std::vector<Record> calls;
};

} // namespace Vantle::Test
