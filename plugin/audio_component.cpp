#include "plugin/audio_component.h"

#include "plugin/plugin_ids.h"
#include "vst/vst_xml_preset.h"

#include "dsp/generator/wavetable/factory.h"
#include "graph/component.h"

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/vstspeaker.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle
{

namespace
{
constexpr int32 kMidiChannels = 16;
} // namespace

tresult PLUGIN_API AudioComponent::initialize(FUnknown* context)
{
    if (!context) return kInvalidArgument;
    try
    {
        if (!hasBuses(kEvent, kInput)) addEventInput(u"Event In 1", kMidiChannels, kMain);
        if (!hasBuses(kAudio, kOutput)) addAudioOutput(u"Audio Out 1", SpeakerArr::kStereo, kMain);
        if (!rootComponent()) setComponent(Component::create(0));
        if (rootComponent() && !hasStateDocument())
            setStateDocument(owned(new VstImpl::VstXmlPreset(kProcessorUID, kProcessorVersion)));
    }
    catch (...)
    {
        return kOutOfMemory;
    }
    return VstImpl::AudioComponent::initialize(context);
}

tresult PLUGIN_API AudioComponent::setupProcessing(ProcessSetup& setup)
{
    const tresult result = VstImpl::AudioComponent::setupProcessing(setup);
    if (result != kResultOk) return result;
    try
    {
        Tolvek::Dsp::Generator::Wavetable::Factory<float>::instance().setSampleRate(
            static_cast<float>(setup.sampleRate));
    }
    catch (...)
    {
        refuseSetup();
        return kOutOfMemory;
    }
    return result;
}

FUnknown* createProcessorInstance(void*)
{
    // The factory hands the result straight to the host: nothing may throw
    // across that boundary, and the component's own members allocate too.
    try
    {
        // Owned from the start: a failure after the allocation must not leak it.
        IPtr<AudioComponent> processor = owned(new AudioComponent);
        processor->setControllerClass(kControllerUID, kProcessorVersion);
        return static_cast<IComponent*>(processor.take());
    }
    catch (...)
    {
        return nullptr;
    }
}

} // namespace Vantle
