#pragma once

// The host-facing edit controller: the parameter catalogue as 193 host
// parameters in 28 units, four note-expression types, the MIDI controller
// assignments, and the per-user preferences the editor uses. It learns the
// processor's values only from the saved state (setComponentState) and
// exchanges no messages with it. It has no editor of its own; the editor
// subclass adds one. [ui] Every method runs on the host's UI thread.

#include "parameter/parameter_spec.h"
#include "vst/ipreferences.h"
#include "vst/midi_mapping.h"
#include "vst/note_expression_type_container.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <memory>

namespace Vantle
{

class EditController : public Steinberg::Vst::EditControllerEx1,
                       public Steinberg::Vst::IMidiMapping,
                       public Steinberg::Vst::INoteExpressionController
{
public:
    using tresult = Steinberg::tresult;
    using int16 = Steinberg::int16;
    using int32 = Steinberg::int32;
    using ParamID = Steinberg::Vst::ParamID;
    using ParamValue = Steinberg::Vst::ParamValue;
    using TChar = Steinberg::Vst::TChar;
    using NoteExpressionTypeID = Steinberg::Vst::NoteExpressionTypeID;
    using NoteExpressionValue = Steinberg::Vst::NoteExpressionValue;

    // Starts with one reference held by the caller; empty until initialize.
    EditController();
    ~EditController() override;
    EditController(const EditController&) = delete;
    EditController& operator=(const EditController&) = delete;

    // IPluginBase. initialize answers kOutOfMemory (and leaves the controller
    // empty, ready for another try) when an allocation fails, and kResultFalse
    // when called again before terminate. The host context is not kept.
    tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    // Drops the preferences unsaved, then the parameters and units. The
    // note-expression types and the MIDI assignments stay until destruction.
    tresult PLUGIN_API terminate() override;

    // IEditController. Every host parameter takes the value stored under its
    // tag, or its default when the document has none. kInvalidArgument for a
    // null stream; kResultFalse (nothing changed) when the stream holds no
    // readable document.
    tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
    // kInvalidArgument for an index outside 0..count-1.
    tresult PLUGIN_API getParameterInfo(int32 paramIndex,
                                        Steinberg::Vst::ParameterInfo& info) override;

    // IEditController2: the mode is process-wide (the editor's knobs read it);
    // the last mode set from any thread wins.
    tresult PLUGIN_API setKnobMode(Steinberg::Vst::KnobMode mode) override;

    // IUnitInfo: kInvalidArgument for an index outside 0..count-1.
    tresult PLUGIN_API getUnitInfo(int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;

    // IMidiMapping: kResultFalse before initialize.
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                   Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                   ParamID& id) override;

    // INoteExpressionController: every bus and channel has the same types.
    int32 PLUGIN_API getNoteExpressionCount(int32 busIndex, int16 channel) override;
    tresult PLUGIN_API getNoteExpressionInfo(int32 busIndex, int16 channel,
                                             int32 noteExpressionIndex,
                                             Steinberg::Vst::NoteExpressionTypeInfo& info) override;
    tresult PLUGIN_API getNoteExpressionStringByValue(int32 busIndex, int16 channel,
                                                      NoteExpressionTypeID id,
                                                      NoteExpressionValue valueNormalized,
                                                      Steinberg::Vst::String128 string) override;
    tresult PLUGIN_API getNoteExpressionValueByString(
        int32 busIndex, int16 channel, NoteExpressionTypeID id, const TChar* string,
        NoteExpressionValue& valueNormalized) override;

    // FUnknown: INoteExpressionController and IMidiMapping, then the SDK
    // base's interfaces (IUnitInfo, IEditController, IEditController2,
    // IPluginBase, IConnectionPoint, FObject).
    tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(EditControllerEx1)
    OBJ_METHODS(EditController, EditControllerEx1)

protected:
    // Adds one module's catalogue rows as host parameters under
    // (index << 16) | componentId, skipping the hidden tags.
    void registerParameters(int32 componentId, const Tolvek::Parameter::ParameterTable& table);
    static bool isHiddenParameter(int32 tag);
    void addUnits();
    void addNoteExpressionTypes();

    VstImpl::NoteExpressionTypeContainer noteExpressionTypes;
    Steinberg::IPtr<VstImpl::MidiMapping> midiMapping;     // null before initialize
    std::shared_ptr<PluginBase::IPreferences> preferences; // empty outside initialize..terminate

private:
    void fillHostObjects();
    void clearHostObjects();

    bool initialized = false;
};

} // namespace Vantle
