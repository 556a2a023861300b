/*
 * Wraps one VST3 plug-in as a processor component plus its edit controller. create runs build,
 * which makes and initializes both, connects them when each offers a connection point, copies the
 * processor's state into the controller and lists the parameters; flags record each step, so the
 * destructor undoes only what took place. Parameter lookup, text conversion and MIDI mappings go
 * through the controller, while state, setup and activation go through the processor; start must
 * come before processing, and stop reverses it.
 */
#include "tools/host/plugin_instance.h"

#include "tools/vsthost/memory_stream.h"
#include "tools/vsthost/utf16_text.h"

#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::VstHost::toString128;
using Vantle::VstHost::toUtf8;

namespace Vantle::Host
{

namespace
{

// owned adopts the reference the factory hands back, so the IPtr releases it without adding a
// reference of its own.
template <class Interface>
IPtr<Interface> createInstance(IPluginFactory& factory, const TUID cid)
{
    void* object = nullptr;
    if (factory.createInstance(reinterpret_cast<FIDString>(cid),
                               reinterpret_cast<FIDString>(Interface::iid.toTUID()),
                               &object) != kResultOk ||
        !object)
        return nullptr;
    return owned(static_cast<Interface*>(object));
}

template <class Interface>
IPtr<Interface> queryInterface(FUnknown* object)
{
    // queryInterface adds a reference to what it returns, which owned then adopts; a null object
    // gives null without any call.
    void* found = nullptr;
    if (!object || object->queryInterface(Interface::iid.toTUID(), &found) != kResultOk || !found)
        return nullptr;
    return owned(static_cast<Interface*>(found));
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y)
                      {
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

// Strips spaces and tabs at both ends only; all-blank text gives an empty string.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

std::unique_ptr<PluginInstance> PluginInstance::create(VstModule& module, std::string& error)
{
    std::unique_ptr<PluginInstance> instance(new PluginInstance);
    // On failure the partly built instance is destroyed here, and its destructor terminates
    // whatever build had initialized.
    if (!instance->build(module, error)) return nullptr;
    return instance;
}

bool PluginInstance::build(VstModule& module, std::string& error)
{
    const auto processorClass = module.findClass(kVstAudioEffectClass);
    if (!processorClass)
    {
        error = "the module has no \"Audio Module Class\"";
        return false;
    }
    componentPtr = createInstance<IComponent>(module.factory(), processorClass->cid);
    // queryInterface on a null component gives null, so one test covers both failures.
    processor = queryInterface<IAudioProcessor>(componentPtr);
    if (!componentPtr || !processor)
    {
        error = "the factory made no audio processor";
        return false;
    }
    if (componentPtr->initialize(application) != kResultOk)
    {
        error = "the processor refused initialize";
        return false;
    }
    // Set only after initialize succeeds, so the destructor calls terminate only on a component
    // that was initialized.
    componentInitialized = true;

    TUID controllerClass{};
    if (componentPtr->getControllerClassId(controllerClass) == kResultOk)
        controllerPtr = createInstance<IEditController>(module.factory(), controllerClass);
    if (!controllerPtr)
    {
        error = "the factory made no edit controller for the processor";
        return false;
    }
    if (controllerPtr->initialize(application) != kResultOk)
    {
        error = "the controller refused initialize";
        return false;
    }
    controllerInitialized = true;

    componentConnection = queryInterface<IConnectionPoint>(componentPtr);
    controllerConnection = queryInterface<IConnectionPoint>(controllerPtr);
    // Connection is optional: without both points the two halves run unconnected, and nothing is
    // disconnected later.
    if (componentConnection && controllerConnection)
    {
        componentConnection->connect(controllerConnection);
        controllerConnection->connect(componentConnection);
        connected = true;
    }

    // The controller starts from the processor's values, as after loading a project.
    auto state = owned(new VstHost::MemoryStream);
    // The stream is rewound so the controller reads from the first byte the processor wrote; if
    // getState fails, the controller is given no state at all.
    if (componentPtr->getState(state) == kResultOk)
    {
        state->rewind();
        controllerPtr->setComponentState(state);
    }
    listParameters();
    return true;
}

PluginInstance::~PluginInstance()
{
    // Processing and activation are undone first, then the connection, then the controller before
    // the component, each only if it was set up.
    stop();
    if (connected)
    {
        componentConnection->disconnect(controllerConnection);
        controllerConnection->disconnect(componentConnection);
    }
    componentConnection = nullptr;
    controllerConnection = nullptr;
    if (controllerInitialized) controllerPtr->terminate();
    if (componentInitialized) componentPtr->terminate();
    controllerPtr = nullptr;
    processor = nullptr;
    componentPtr = nullptr;
}

void PluginInstance::listParameters()
{
    std::map<UnitID, std::string> unitNames;
    // Unit names are keyed by unit id to prefix parameter names; a controller without IUnitInfo
    // gives plain titles.
    if (auto units = queryInterface<IUnitInfo>(controllerPtr))
    {
        for (int32 i = 0; i < units->getUnitCount(); ++i)
        {
            UnitInfo info{};
            if (units->getUnitInfo(i, info) == kResultOk) unitNames[info.id] = toUtf8(info.name);
        }
    }
    const int32 count = controllerPtr->getParameterCount();
    parameterList.reserve(static_cast<std::size_t>(std::max(count, int32{0})));
    for (int32 i = 0; i < count; ++i)
    {
        ParameterInfo info{};
        // A parameter whose info cannot be read is left out, so list positions can differ from
        // controller indices.
        if (controllerPtr->getParameterInfo(i, info) != kResultOk) continue;
        ParameterEntry entry;
        entry.tag = info.id;
        const auto unit = unitNames.find(info.unitId);
        const std::string title = toUtf8(info.title);
        // Parameters in a named unit other than the root are called Unit.Title, such as
        // Filter.Cutoff; titles in the root unit or an unlisted unit stand alone.
        entry.name = unit != unitNames.end() && info.unitId != kRootUnitId
                         ? unit->second + "." + title
                         : title;
        entry.units = toUtf8(info.units);
        entry.stepCount = info.stepCount;
        parameterList.push_back(std::move(entry));
    }
}

const ParameterEntry* PluginInstance::findParameter(std::string_view nameOrTag) const
{
    const std::string wanted = trimmed(nameOrTag);
    ParamID tag = 0;
    // Text that parses whole as an unsigned number is a tag: " 12 " is trimmed and matched to tag
    // 12, while "12a" or "-1" is matched as a name, ignoring case. A parameter whose name is only
    // digits can thus be found only by its tag.
    const auto [end, failure] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), tag);
    const bool isTag =
        !wanted.empty() && failure == std::errc() && end == wanted.data() + wanted.size();
    const auto found =
        std::find_if(parameterList.begin(), parameterList.end(),
                     [&](const ParameterEntry& p)
                     { return isTag ? p.tag == tag : equalIgnoringCase(p.name, wanted); });
    return found == parameterList.end() ? nullptr : &*found;
}

std::optional<double> PluginInstance::normalizedFromText(ParamID tag, std::string_view text) const
{
    const std::string wanted = trimmed(text);
    const ParameterEntry* entry = findParameter(std::to_string(tag));
    // A list entry or note value is matched against the text of each step, as a host's text
    // field would offer them.
    if (entry && entry->stepCount > 0)
    {
        // Steps run from 0 to stepCount inclusive, so a stepCount of 2 tries 0, 0.5 and 1,
        // comparing each step's display text with the wanted text, ignoring case.
        for (int32 step = 0; step <= entry->stepCount; ++step)
        {
            const double normalized = static_cast<double>(step) / entry->stepCount;
            if (equalIgnoringCase(valueText(tag, normalized), wanted)) return normalized;
        }
    }
    String128 string{};
    toString128(wanted, string);
    ParamValue normalized = 0.0;
    // Otherwise the controller parses the text; empty text, a refusal or a non-finite result gives
    // nothing, and values outside 0..1 are clamped.
    if (wanted.empty() ||
        controllerPtr->getParamValueByString(tag, string, normalized) != kResultOk ||
        !std::isfinite(normalized))
        return std::nullopt;
    return std::clamp(normalized, 0.0, 1.0);
}

std::string PluginInstance::valueText(ParamID tag, double normalized) const
{
    String128 string{};
    // A refusal gives an empty string.
    if (controllerPtr->getParamStringByValue(tag, normalized, string) != kResultOk) return {};
    return toUtf8(string);
}

std::optional<ParamID> PluginInstance::midiAssignment(int16 channel, CtrlNumber number) const
{
    auto mapping = queryInterface<IMidiMapping>(controllerPtr);
    ParamID tag = 0;
    // Only event bus 0 is asked.
    if (!mapping || mapping->getMidiControllerAssignment(0, channel, number, tag) != kResultOk)
        return std::nullopt;
    return tag;
}

void PluginInstance::setControllerValue(ParamID tag, double normalized)
{
    controllerPtr->setParamNormalized(tag, normalized);
}

bool PluginInstance::saveState(IBStream& stream, std::string& error)
{
    if (componentPtr->getState(&stream) != kResultOk)
    {
        error = "the processor could not write its state";
        return false;
    }
    return true;
}

bool PluginInstance::loadState(IBStream& stream, std::string& error)
{
    int64 start = 0;
    // The start position is noted so that after the processor has read the state, the controller
    // can read the same bytes; if the seek fails the controller is not given the state, yet the
    // load still counts as done.
    stream.tell(&start);
    if (componentPtr->setState(&stream) != kResultOk)
    {
        error = "the processor refused the state";
        return false;
    }
    if (stream.seek(start, IBStream::kIBSeekSet, nullptr) == kResultOk)
        controllerPtr->setComponentState(&stream);
    return true;
}

bool PluginInstance::start(double sampleRate, int32 maxBlock, int32 processMode, std::string& error)
{
    // Setup must succeed before activation is tried; a failed activation leaves the setup in
    // place.
    return setup(sampleRate, maxBlock, processMode, error) && activate(error);
}

bool PluginInstance::setup(double sampleRate, int32 maxBlock, int32 processMode, std::string& error)
{
    // No inputs and one stereo output are asked for.
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    // A refusal leaves the plug-in's own arrangement, which hosts then accept.
    processor->setBusArrangements(nullptr, 0, &stereo, 1);

    ProcessSetup processSetup{};
    processSetup.processMode = processMode;
    processSetup.symbolicSampleSize = kSample32;
    processSetup.maxSamplesPerBlock = maxBlock;
    processSetup.sampleRate = sampleRate;
    if (processor->setupProcessing(processSetup) != kResultOk)
    {
        error = "the processor refused " + std::to_string(static_cast<int>(sampleRate)) +
                " Hz with blocks of " + std::to_string(maxBlock);
        return false;
    }
    return true;
}

bool PluginInstance::activate(std::string& error)
{
    // Every event input bus is switched on with its result unchecked, while audio output bus 0
    // must activate.
    for (int32 i = 0; i < componentPtr->getBusCount(kEvent, kInput); ++i)
        componentPtr->activateBus(kEvent, kInput, i, true);
    if (componentPtr->getBusCount(kAudio, kOutput) < 1 ||
        componentPtr->activateBus(kAudio, kOutput, 0, true) != kResultOk)
    {
        error = "the processor has no audio output to activate";
        return false;
    }
    if (componentPtr->setActive(true) != kResultOk)
    {
        error = "the processor refused setActive";
        return false;
    }
    // active is set before setProcessing, so if that call is refused, stop still deactivates the
    // component.
    active = true;
    // kNotImplemented is the SDK base class's answer; hosts go on processing.
    const tresult started = processor->setProcessing(true);
    if (started != kResultOk && started != kNotImplemented)
    {
        error = "the processor refused setProcessing";
        return false;
    }
    processing = true;
    return true;
}

void PluginInstance::stop()
{
    // The flags let stop run again without repeating calls; processing ends before deactivation.
    if (processing) processor->setProcessing(false);
    processing = false;
    if (active) componentPtr->setActive(false);
    active = false;
}

} // namespace Vantle::Host
