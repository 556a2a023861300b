/*
 * Builds the plugin's edit controller. initialize first registers a host parameter for each
 * visible row of each module's table, with a tag made from the row key and the component id. It
 * then adds the unit tree, the note expression types, a MIDI controller mapping limited to
 * registered tags, and the preferences. setComponentState reads a saved XML document and sets
 * every registered parameter from it, or from its default. Index-taking queries check bounds
 * before reaching the SDK containers. terminate reopens the guard so that a later initialize fills
 * again.
 */
#include "plugin/edit_controller.h"

#include "audiocore/state_key.h"
#include "parameter/component_ids.h"
#include "parameter/hidden_parameter_list.h"
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"
#include "plugin/plugin_ids.h"
#include "vst/add_owned_parameter.h"
#include "vst/built_in_midi_table.h"
#include "vst/note_expression_converter_wrapper.h"
#include "vst/parameter_converter_wrapper.h"
#include "vst/preferences2.h"
#include "vst/string128.h"
#include "vst/vst_xml_preset.h"

#include "pluginterfaces/base/ustring.h"

#include <atomic>
#include <cmath>
#include <iterator>

namespace Vantle
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Tolvek::Parameter;

namespace
{

// Pairs a component id with the function that returns its parameter table; several ids share one
// table function, and each still gets its own tags.
struct RegisteredModule
{
    int32 componentId;
    const ParameterTable& (*table)();
};

// The host's parameter order. Of the fixed routes only the three the editor
// shows are offered; the others exist in the engine alone.
constexpr RegisteredModule kRegisteredModules[] = {
    {ComponentId::kSlot1, &SlotParameters},
    {ComponentId::kSlot2, &SlotParameters},
    {ComponentId::kSlot3, &SlotParameters},
    {ComponentId::kSlot4, &SlotParameters},
    {ComponentId::kSlot5, &SlotParameters},
    {ComponentId::kSlot6, &SlotParameters},
    {ComponentId::kSlot7, &SlotParameters},
    {ComponentId::kSlot8, &SlotParameters},
    {ComponentId::kFilterEnvToCutoff, &SlotParameters},
    {ComponentId::kKeyTrackToCutoff, &SlotParameters},
    {ComponentId::kVelocityToAmpVolume, &SlotParameters},
    {ComponentId::kVoice, &VoiceMasterParameters},
    {ComponentId::kModMatrix, &MatrixParameters},
    {ComponentId::kNoise, &NoiseParameters},
    {ComponentId::kMixer, &MixerParameters},
    {ComponentId::kOsc1, &MultiOscParameters},
    {ComponentId::kOsc2, &MultiOscParameters},
    {ComponentId::kLfo1, &LfoParameters},
    {ComponentId::kLfo2, &LfoParameters},
    {ComponentId::kAmpEnv, &EnvelopeParameters},
    {ComponentId::kFilterEnv, &EnvelopeParameters},
    {ComponentId::kModEnv, &EnvelopeParameters},
    {ComponentId::kAmp, &AmplifierParameters},
    {ComponentId::kFilter, &FilterParameters},
    {ComponentId::kDistortion, &DistortionParameters},
    {ComponentId::kStereoDelay, &DelayParameters},
    {ComponentId::kStepSeq, &TGateParameters},
};

// One node of the host's unit tree: parentId decides nesting, so slot units sit under ModMatrix
// and the modules under the root.
struct UnitEntry
{
    int32 id;
    int32 parentId;
    const char* name;
};

// Each parent is listed before its children; each id matches the unitId that registerParameters
// gives that component's parameters.
constexpr UnitEntry kUnits[] = {
    {ComponentId::kRoot, kNoParentUnitId, "Vantle"},
    {ComponentId::kModMatrix, ComponentId::kRoot, "ModMatrix"},
    {ComponentId::kSlot1, ComponentId::kModMatrix, "Slot1"},
    {ComponentId::kSlot2, ComponentId::kModMatrix, "Slot2"},
    {ComponentId::kSlot3, ComponentId::kModMatrix, "Slot3"},
    {ComponentId::kSlot4, ComponentId::kModMatrix, "Slot4"},
    {ComponentId::kSlot5, ComponentId::kModMatrix, "Slot5"},
    {ComponentId::kSlot6, ComponentId::kModMatrix, "Slot6"},
    {ComponentId::kSlot7, ComponentId::kModMatrix, "Slot7"},
    {ComponentId::kSlot8, ComponentId::kModMatrix, "Slot8"},
    {ComponentId::kFilterEnvToCutoff, ComponentId::kModMatrix, "FiltEnv->Filter.Cutoff"},
    {ComponentId::kKeyTrackToCutoff, ComponentId::kModMatrix, "KeyTrack->Filter.Cutoff"},
    {ComponentId::kVelocityToAmpVolume, ComponentId::kModMatrix, "Velocity->Amp.Volume"},
    {ComponentId::kOsc1, ComponentId::kRoot, "Osc1"},
    {ComponentId::kOsc2, ComponentId::kRoot, "Osc2"},
    {ComponentId::kNoise, ComponentId::kRoot, "Noise"},
    {ComponentId::kAmpEnv, ComponentId::kRoot, "AmpEnv"},
    {ComponentId::kFilterEnv, ComponentId::kRoot, "FilterEnv"},
    {ComponentId::kModEnv, ComponentId::kRoot, "ModEnv"},
    {ComponentId::kLfo1, ComponentId::kRoot, "Lfo1"},
    {ComponentId::kLfo2, ComponentId::kRoot, "Lfo2"},
    {ComponentId::kMixer, ComponentId::kRoot, "Mixer"},
    {ComponentId::kFilter, ComponentId::kRoot, "Filter"},
    {ComponentId::kAmp, ComponentId::kRoot, "Amp"},
    {ComponentId::kVoice, ComponentId::kRoot, "Voice"},
    {ComponentId::kStereoDelay, ComponentId::kRoot, "StereoDelay"},
    {ComponentId::kDistortion, ComponentId::kRoot, "Distortion"},
    {ComponentId::kStepSeq, ComponentId::kRoot, "StepSeq"},
};

// The note expressions that follow a host parameter.
constexpr ParamID kAmpVolumeTag = makeTag(0, ComponentId::kAmp);
// Rows 0 and 1 of the Amp table; the Volume and Pan note expressions take their titles and units
// from these parameters and are left out when a tag is not registered.
constexpr ParamID kAmpPanTag = makeTag(1, ComponentId::kAmp);

// VST3 volume expression: 0.25 is unity gain; the range stops there so a
// note can be made quieter but never louder than the Amp allows.
constexpr NoteExpressionValue kUnityVolume = 0.25;
constexpr int32 kVolumeTextDecimals = 2;

// Persistent has no host counterpart and is dropped, so kAutomatable (3) becomes kCanAutomate and
// kAutomatableList (7) becomes kCanAutomate | kIsList.
int32 hostFlags(int32 catalogueFlags)
{
    int32 flags = 0;
    if (catalogueFlags & CanAutomate) flags |= ParameterInfo::kCanAutomate;
    if (catalogueFlags & IsList) flags |= ParameterInfo::kIsList;
    return flags;
}

} // namespace

EditController::EditController() = default;

EditController::~EditController() = default;

// A null out-pointer is refused first; the two extra interfaces are answered here and every other
// id goes to the base.
tresult PLUGIN_API EditController::queryInterface(const TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    QUERY_INTERFACE(iid, obj, INoteExpressionController::iid, INoteExpressionController)
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    return EditControllerEx1::queryInterface(iid, obj);
}

tresult PLUGIN_API EditController::initialize(FUnknown* /*context*/)
{
    // Filling twice would register every parameter a second time.
    if (initialized) return kResultFalse;
    try
    {
        fillHostObjects();
        // Set only after a complete fill, so a failed fill leaves the guard open and a later
        // initialize can try again.
        initialized = true;
        return kResultOk;
    }
    catch (...)
    {
        // Only allocation can fail here; a half-built controller would show
        // the host a partial parameter list.
        clearHostObjects();
        return kOutOfMemory;
    }
}

tresult PLUGIN_API EditController::terminate()
{
    // Drops the preferences and reopens the guard before the base terminates, so the next
    // initialize runs a full fill.
    preferences.reset();
    initialized = false;
    return EditControllerEx1::terminate();
}

void EditController::fillHostObjects()
{
    for (const RegisteredModule& module : kRegisteredModules)
        registerParameters(module.componentId, module.table());
    // Units and note expressions come after the parameters because addNoteExpressionTypes looks up
    // the Amp parameters by tag.
    addUnits();
    addNoteExpressionTypes();
    // The predicate asks the parameter container, so it holds only for tags registered above;
    // hidden rows never count.
    midiMapping =
        owned(new VstImpl::MidiMapping(VstImpl::builtInMidiTable(), [this](ParamID tag)
                                       { return parameters.getParameter(tag) != nullptr; }));
    // Goes through the override below, which writes the process-wide knob mode only when it
    // differs.
    setKnobMode(kLinearMode);
    preferences = PluginBase::Preferences2::create(kVendor, kProductName);
}

// Empties every container fillHostObjects adds to, so a retried initialize starts from nothing.
void EditController::clearHostObjects()
{
    preferences.reset();
    parameters.removeAll();
    units.clear();
    noteExpressionTypes.removeAll();
}

void EditController::registerParameters(int32 componentId, const ParameterTable& table)
{
    // Rows are visited in ascending key order, since ParameterTable is a std::map.
    for (const auto& [index, spec] : table)
    {
        // The tag combines row key and component id, so the one slot table registered for Slot1
        // and Slot2 yields distinct tags.
        const int32 tag = makeTag(index, componentId);
        // A hidden tag gets no host parameter at all, which also keeps it out of
        // setComponentState's loop and out of the MIDI mapping's predicate.
        if (isHiddenParameter(tag)) continue;

        ParameterInfo info{};
        info.id = static_cast<ParamID>(tag);
        VstImpl::copyToString128(spec.name, info.title);
        VstImpl::copyToString128(spec.shortName, info.shortTitle);
        VstImpl::copyToString128(spec.units, info.units);
        // A row without a converter reports step count 0 (continuous); a list converter reports K
        // - 1, so Off/On gives 1.
        info.stepCount = spec.converter ? spec.converter->stepCount() : 0;
        // Catalogue defaults are already normalized and go over unchanged.
        info.defaultNormalizedValue = spec.defaultValue;
        // unitId equals the component id, which places the parameter under the kUnits entry with
        // that id.
        info.unitId = componentId;
        info.flags = hostFlags(spec.flags);
        // The wrapper gets the converter pointer, which refers to a process-wide instance and is
        // not freed here.
        VstImpl::addOwnedParameter(
            parameters, owned(new VstImpl::ParameterConverterWrapper(info, spec.converter)));
    }
}

bool EditController::isHiddenParameter(int32 tag)
{
    return Tolvek::Parameter::isHiddenParameter(tag);
}

void EditController::addUnits()
{
    // The unit count is fixed by kUnits, so reserving once avoids reallocation during the loop.
    units.reserve(std::size(kUnits));
    for (const UnitEntry& entry : kUnits)
    {
        UnitInfo info{};
        info.id = entry.id;
        info.parentUnitId = entry.parentId;
        VstImpl::copyToString128(entry.name, info.name);
        info.programListId = kNoProgramListId;
        addUnit(new Unit(info));
    }
}

void EditController::addNoteExpressionTypes()
{
    // A second initialize rebuilds the types over the new parameters.
    noteExpressionTypes.removeAll();

    ParameterInfo volume{};
    // Default and maximum are both kUnityVolume and the minimum is 0, so a note starts at unity
    // and can only be lowered.
    if (getParameterInfoByTag(kAmpVolumeTag, volume) == kResultOk)
        noteExpressionTypes.addNoteExpressionType(new VstImpl::NoteExpressionType(
            kVolumeTypeID, volume.title, volume.shortTitle, volume.units, volume.unitId,
            kUnityVolume, 0.0, kUnityVolume, volume.stepCount, NoteExpressionTypeInfo::kIsAbsolute,
            kVolumeTextDecimals));

    ParameterInfo pan{};
    // Given the Amp pan parameter object itself, and flagged bipolar, so the host treats the
    // centre as neutral.
    if (getParameterInfoByTag(kAmpPanTag, pan) == kResultOk)
        noteExpressionTypes.addNoteExpressionType(new VstImpl::NoteExpressionType(
            kPanTypeID, pan.title, pan.shortTitle, pan.units, pan.unitId,
            getParameterObject(kAmpPanTag), NoteExpressionTypeInfo::kIsBipolar));

    // Tuning and Custom need no host parameter and are always added, converting through the shared
    // tuning and percent converters; Custom carries no flags.
    noteExpressionTypes.addNoteExpressionType(new VstImpl::NoteExpressionConverterWrapper(
        kTuningTypeID, STR16("Tuning"), STR16("Tun"), STR16("st"), &tuningConverter(),
        NoteExpressionTypeInfo::kIsBipolar));
    noteExpressionTypes.addNoteExpressionType(new VstImpl::NoteExpressionConverterWrapper(
        kCustomStart, STR16("Custom"), STR16("Cstm"), STR16("%"), &percentConverter(), 0));
}

// Sets every registered parameter from the saved document; a key the document lacks falls back to
// that parameter's default.
tresult PLUGIN_API EditController::setComponentState(IBStream* state)
{
    if (!state) return kInvalidArgument;
    try
    {
        // Built with an empty class id and version text, unlike the processor's stamped document;
        // here it is only read.
        const IPtr<VstImpl::VstXmlPreset> document =
            owned(new VstImpl::VstXmlPreset(FUID(), std::string()));
        // An unreadable stream changes nothing: resetting to defaults would
        // throw away what the user has and report success for a failure.
        const tresult read = document->read(state);
        // Out-of-memory is passed on as such; every other read failure becomes kResultFalse with
        // no parameter touched.
        if (read == kOutOfMemory) return kOutOfMemory;
        if (read != kResultOk) return kResultFalse;

        for (int32 i = 0; i < parameters.getParameterCount(); ++i)
        {
            Parameter* parameter = parameters.getParameterByIndex(i);
            const ParameterInfo& info = parameter->getInfo();
            // Starting from the default means a missing, unstorable or unconvertible value resets
            // the parameter rather than leaving its old value.
            ParamValue value = info.defaultNormalizedValue;

            double plain = 0.0;
            // The key is derived from the tag; the document holds plain values, so each value goes
            // through the parameter's own converter.
            if (document->getFloat(Tolvek::AudioCore::StateKey(info.id).text, plain) == kResultOk &&
                Tolvek::AudioCore::isStorableValue(plain))
            {
                // The engine keeps values in single precision.
                const ParamValue normalized = parameter->toNormalized(plain);
                // A NaN result keeps the default; otherwise the float cast rounds, e.g. 0.1
                // becomes 0.100000001490116.
                if (!std::isnan(normalized)) value = static_cast<float>(normalized);
            }
            // Set once, so the editor's controls see one change, not a detour
            // through the default.
            parameter->setNormalized(value);
        }
        // Succeeds even when the document held none of the keys, since every parameter still
        // received a defined value.
        return kResultOk;
    }
    catch (...)
    {
        return kOutOfMemory;
    }
}

tresult PLUGIN_API EditController::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    // The SDK's container would throw for an index it does not hold.
    if (paramIndex < 0 || paramIndex >= parameters.getParameterCount()) return kInvalidArgument;
    return EditControllerEx1::getParameterInfo(paramIndex, info);
}

tresult PLUGIN_API EditController::setKnobMode(KnobMode mode)
{
    // One value for the process, set by every initialize, and hosts may start
    // controllers on several threads at once: written only when it changes,
    // and then atomically, so equal writes never race.
    std::atomic_ref<KnobMode> shared(hostKnobMode);
    if (shared.load(std::memory_order_relaxed) != mode)
        shared.store(mode, std::memory_order_relaxed);
    return kResultOk;
}

tresult PLUGIN_API EditController::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    // The SDK's list would throw for an index it does not hold.
    if (unitIndex < 0 || unitIndex >= getUnitCount()) return kInvalidArgument;
    return EditControllerEx1::getUnitInfo(unitIndex, info);
}

tresult PLUGIN_API EditController::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                               CtrlNumber midiControllerNumber,
                                                               ParamID& id)
{
    // Until a fill has created the mapping, no controller number is assigned to any parameter.
    if (!midiMapping) return kResultFalse;
    return midiMapping->getMidiControllerAssignment(busIndex, channel, midiControllerNumber, id);
}

// Bus and channel are ignored: every bus and channel offers the same note expression types.
int32 PLUGIN_API EditController::getNoteExpressionCount(int32 /*busIndex*/, int16 /*channel*/)
{
    return noteExpressionTypes.getNoteExpressionCount();
}

tresult PLUGIN_API EditController::getNoteExpressionInfo(int32 /*busIndex*/, int16 /*channel*/,
                                                         int32 noteExpressionIndex,
                                                         NoteExpressionTypeInfo& info)
{
    // Looks up the type by its position in the container filled by addNoteExpressionTypes.
    return noteExpressionTypes.getNoteExpressionInfo(noteExpressionIndex, info);
}

tresult PLUGIN_API EditController::getNoteExpressionStringByValue(
    int32 /*busIndex*/, int16 /*channel*/, NoteExpressionTypeID id,
    NoteExpressionValue valueNormalized, String128 string)
{
    // The text comes from whichever type was registered under id in addNoteExpressionTypes.
    return noteExpressionTypes.getNoteExpressionStringByValue(id, valueNormalized, string);
}

tresult PLUGIN_API EditController::getNoteExpressionValueByString(
    int32 /*busIndex*/, int16 /*channel*/, NoteExpressionTypeID id, const TChar* string,
    NoteExpressionValue& valueNormalized)
{
    // The reverse of the method above, through the same registered type.
    return noteExpressionTypes.getNoteExpressionValueByString(id, string, valueNormalized);
}

} // namespace Vantle
