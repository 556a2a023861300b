#pragma once

// The host's IComponentHandler for a program that shows an editor: every call from the
// edit controller is printed as one line, so a user or a test sees what the host received.

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <ostream>

namespace Vantle::EditorHost
{

class PrintingComponentHandler : public VstHost::HostObject<Steinberg::Vst::IComponentHandler>
{
public:
    explicit PrintingComponentHandler(std::ostream& out)
        : out(out)
    {
    }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

private:
    std::ostream& out;
};

} // namespace Vantle::EditorHost
