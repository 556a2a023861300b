/*
 * Copies the built-in controller table at construction, fills its free entries from the user
 * mapping, and afterwards answers host queries by plain lookup. It also keeps its own VST3
 * reference count: queryInterface hands out the single IMidiMapping face with a reference added,
 * and release deletes the object when the count reaches zero.
 */
#include "vst/midi_mapping.h"

namespace VstImpl
{

using namespace Steinberg;

MidiMapping::MidiMapping(const PluginBase::MidiControllerTable& builtIn,
                         const ParameterCheck& isParameter)
    : table(builtIn)
    , userMapping(std::make_shared<PluginBase::MidiMapping>(kMaker, kProduct))
{
    // Runs only after table and userMapping are both initialised, because the merge reads from one
    // and writes into the other.
    mergeUserMapping(isParameter);
}

tresult PLUGIN_API MidiMapping::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, Vst::IMidiMapping::iid))
    {
        addRef();
        *obj = static_cast<Vst::IMidiMapping*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API MidiMapping::addRef()
{
    return ++refCount;
}

uint32 PLUGIN_API MidiMapping::release()
{
    const uint32 remaining = --refCount;
    if (remaining == 0) delete this;
    return remaining;
}

tresult PLUGIN_API MidiMapping::getMidiControllerAssignment(int32 /*busIndex*/, int16 /*channel*/,
                                                            Vst::CtrlNumber midiControllerNumber,
                                                            Vst::ParamID& id)
{
    if (midiControllerNumber < 0 || midiControllerNumber >= PluginBase::kMidiControllerCount)
        return kInvalidArgument;
    const int32 entry = table[static_cast<std::size_t>(midiControllerNumber)];
    id = static_cast<Vst::ParamID>(entry);
    return entry == PluginBase::kUnassigned ? kResultFalse : kResultOk;
}

// Only free entries take the user's assignment, so the built-in ones win.
void MidiMapping::mergeUserMapping(const ParameterCheck& isParameter)
{
    for (int32 controller = 0; controller < PluginBase::kMidiControllerCount; ++controller)
    {
        int32 userTag = PluginBase::kUnassigned;
        // Example: controller 7, which already holds a built-in tag, is skipped without asking the
        // user mapping. A free controller 11 takes the user's tag only when the lookup answers
        // true and the check, if one was given, accepts that tag.
        if (table[controller] == PluginBase::kUnassigned &&
            userMapping->getMidiControllerAssignment(0, 0, static_cast<int16>(controller),
                                                     userTag) &&
            (!isParameter || isParameter(static_cast<Vst::ParamID>(userTag))))
            table[controller] = userTag;
    }
}

} // namespace VstImpl
