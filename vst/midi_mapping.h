#pragma once

// The edit controller's answer to IMidiMapping: the table it is built from
// (the built-in assignments), with every controller that table leaves free
// filled once from the user's "midimapping.txt". The table does not change
// afterwards. Reference counted like every VST3 object; created with one
// reference, destroyed by the last release. UI thread only.

#include "vst/midi_controller_table.h"
#include "vst/user_midi_mapping.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <atomic>
#include <functional>
#include <memory>

namespace VstImpl
{

class MidiMapping final : public Steinberg::Vst::IMidiMapping
{
public:
    static constexpr const char* kMaker = "Tolvek";
    static constexpr const char* kProduct = "Vantle";

    // Whether the host knows a parameter of that tag.
    using ParameterCheck = std::function<bool(Steinberg::Vst::ParamID)>;

    // May throw std::bad_alloc; file-system trouble only leaves the user's
    // assignments out. A user's assignment joins only when isParameter accepts
    // its tag (every tag without a check): the file is the user's, and a host
    // told of a parameter it does not have may fail in its own ways.
    explicit MidiMapping(const PluginBase::MidiControllerTable& builtIn,
                         const ParameterCheck& isParameter = {});

    MidiMapping(const MidiMapping&) = delete;
    MidiMapping& operator=(const MidiMapping&) = delete;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // kInvalidArgument for controller numbers outside 0..129 (id untouched);
    // otherwise id = the entry, kResultOk for a tag, kResultFalse (with id =
    // kNoParamId) for an unassigned controller. Bus and channel do not matter.
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(
        Steinberg::int32 busIndex, Steinberg::int16 channel,
        Steinberg::Vst::CtrlNumber midiControllerNumber, Steinberg::Vst::ParamID& id) override;

private:
    ~MidiMapping() = default;
    void mergeUserMapping(const ParameterCheck& isParameter);

    std::atomic<Steinberg::uint32> refCount{1};
    PluginBase::MidiControllerTable table;
    std::shared_ptr<PluginBase::MidiMapping> userMapping;
};

} // namespace VstImpl
