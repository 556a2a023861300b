#pragma once

// One instance of a module's instrument as a host drives it: the processor (IComponent and
// IAudioProcessor) and its edit controller made through the factory, both initialized with
// the host's context, connected through their connection points, the processor's state
// handed to the controller; then set up, activated, processed and taken down in reverse.
// Only the module's exports and the VST3 interfaces are used. [ui, except process]

#include "tools/host/vst_module.h"
#include "tools/vsthost/host_application.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantle::Host
{

// A host parameter as the controller describes it; name is "<unit>.<title>", the way the
// host's parameter list and --set address it.
struct ParameterEntry
{
    Steinberg::Vst::ParamID tag = 0;
    std::string name;
    std::string units;
    Steinberg::int32 stepCount = 0;
};

class PluginInstance
{
public:
    // The module's first "Audio Module Class" and its controller, initialized, connected and
    // in step. Null with a message in error on any refusal.
    static std::unique_ptr<PluginInstance> create(VstModule& module, std::string& error);
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    const std::vector<ParameterEntry>& parameters() const { return parameterList; }
    // By name (case ignored) or by decimal tag.
    const ParameterEntry* findParameter(std::string_view nameOrTag) const;
    // A value typed as the controller shows it ("AnlgLP24", "900", "-12"), or null when the
    // controller does not understand it.
    std::optional<double> normalizedFromText(Steinberg::Vst::ParamID tag,
                                             std::string_view text) const;
    std::string valueText(Steinberg::Vst::ParamID tag, double normalized) const;
    // The parameter a MIDI controller drives (0..127 a CC, kAfterTouch, kPitchBend).
    std::optional<Steinberg::Vst::ParamID> midiAssignment(Steinberg::int16 channel,
                                                          Steinberg::Vst::CtrlNumber number) const;
    // Keeps the controller's view of a parameter in step with what the processor is sent.
    void setControllerValue(Steinberg::Vst::ParamID tag, double normalized);

    // The processor's state written into stream.
    bool saveState(Steinberg::IBStream& stream, std::string& error);
    // stream (positioned at the state's start) read by the processor, then from the same
    // place by the controller.
    bool loadState(Steinberg::IBStream& stream, std::string& error);

    // setupProcessing, buses on, setActive, setProcessing; false with a message on refusal.
    bool start(double sampleRate, Steinberg::int32 maxBlock, Steinberg::int32 processMode,
               std::string& error);
    // The two halves of start: the stereo arrangement and setupProcessing, then the buses,
    // setActive and setProcessing.
    bool setup(double sampleRate, Steinberg::int32 maxBlock, Steinberg::int32 processMode,
               std::string& error);
    bool activate(std::string& error);
    // setProcessing(false), setActive(false); harmless when not started.
    void stop();
    // [audio]
    Steinberg::tresult process(Steinberg::Vst::ProcessData& data)
    {
        return processor->process(data);
    }

    Steinberg::Vst::IEditController& controller() { return *controllerPtr; }

private:
    PluginInstance() = default;
    bool build(VstModule& module, std::string& error);
    void listParameters();

    Steinberg::IPtr<VstHost::HostApplication> application =
        Steinberg::owned(new VstHost::HostApplication(u"vantle-render"));
    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPtr;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPtr;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> controllerConnection;
    bool componentInitialized = false;
    bool controllerInitialized = false;
    bool connected = false;
    bool active = false;
    bool processing = false;
    std::vector<ParameterEntry> parameterList;
};

} // namespace Vantle::Host
