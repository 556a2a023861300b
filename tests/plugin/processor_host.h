#pragma once

// The linked plug-in's audio processor, created through the factory's create function and
// driven as a host drives it (see HostedProcessor).

#include "plugin/audio_component.h"
#include "tests/plugin/hosted_processor.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstcomponent.h"

namespace Vantle::Test
{

inline Steinberg::IPtr<Steinberg::Vst::IComponent> linkedProcessor()
{
    Steinberg::FUnknown* unknown = Vantle::createProcessorInstance(nullptr);
    Steinberg::IPtr<Steinberg::Vst::IComponent> component =
        Steinberg::FUnknownPtr<Steinberg::Vst::IComponent>(unknown);
    unknown->release();
    return component;
}

class ProcessorHost : public HostedProcessor
{
public:
    ProcessorHost()
        : HostedProcessor(linkedProcessor())
    {
    }
};

} // namespace Vantle::Test
