#pragma once

// The host-facing audio processor: one object answering IComponent (with
// IPluginBase), IAudioProcessor and IConnectionPoint, written straight
// against the interfaces. It owns the buses it reports, the engine's
// component and processor trees, the state document and the process
// adapter, and turns host calls into engine calls: parameter points go to
// the module a tag names, accepted events become ProcessorEvents, each host
// block runs through the adapter in sub-blocks of at most 32 samples with
// denormals flushed. A product derives from it to add its buses and engine.
//
// Threads: process runs on the audio thread and is noexcept, allocation-free
// and lock-free; every other call comes from the host's UI thread
// (setProcessing may come from either). Host input never throws out of a
// call: initialize, setupProcessing and setState catch allocation failures
// and answer kOutOfMemory.
//
// Recovery: activation, an accepted set-up and an accepted state each ask for
// a reset of the processor tree, which the next process call performs before
// it renders anything. Whatever the engine carried from one call to the next
// (a NaN a filter took in, a ringing delay, a held note) is gone then, while
// the parameters stay. setState may come while process runs, so the UI thread
// never touches the tree itself: it only raises the request.

#include "vst/process_data_adapter.h"
#include "vst/vst_bus.h"
#include "vst/vst_xml_preset.h"

#include "audiocore/component.h"
#include "audiocore/module_table.h"
#include "audiocore/process_data.h"
#include "audiocore/processor.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VstImpl
{

class AudioComponent : public Steinberg::Vst::IConnectionPoint,
                       public Steinberg::Vst::IAudioProcessor,
                       public Steinberg::Vst::IComponent,
                       public Steinberg::Vst::IProcessContextRequirements
{
public:
    using tresult = Steinberg::tresult;
    using int32 = Steinberg::int32;
    using uint32 = Steinberg::uint32;
    using TBool = Steinberg::TBool;
    using MediaType = Steinberg::Vst::MediaType;
    using BusDirection = Steinberg::Vst::BusDirection;

    // The engine updates its modulation once per run, and the amplifier hears
    // its envelope through a route that runs after it: a new note sounds from
    // the third run on. The two runs after a note-on are therefore one sample
    // each, so every note starts two samples after its offset, whatever the
    // host's block size, rather than up to two sub-blocks late.
    static constexpr int32 kShortRunsAfterNoteOn = 2;

    // The sample rates the engine is built for.
    static constexpr std::array<double, 4> kSupportedSampleRates{44100.0, 48000.0, 88200.0,
                                                                 96000.0};

    // Starts with one reference held by the caller; no buses, no engine.
    // May throw std::bad_alloc. [ui]
    AudioComponent();
    AudioComponent(const AudioComponent&) = delete;
    AudioComponent& operator=(const AudioComponent&) = delete;

    // FUnknown, shared by the four interfaces: IAudioProcessor;
    // IComponent, IPluginBase and FUnknown give the IComponent face;
    // IConnectionPoint; IProcessContextRequirements. Anything else: null and
    // kNoInterface.
    tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    // IConnectionPoint. connect: kInvalidArgument for null, kResultFalse while
    // a peer is held. disconnect: kInvalidArgument for anything but the held
    // peer (null matches "no peer"). The processor sends and reads no
    // messages.
    tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) override;
    tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) override;
    tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, int32 numIns,
                                          Steinberg::Vst::SpeakerArrangement* outputs,
                                          int32 numOuts) override;
    // kInvalidArgument with arr = 0 when there is no such audio bus.
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index,
                                         Steinberg::Vst::SpeakerArrangement& arr) override;
    // Only 32-bit samples, before any set-up too.
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 PLUGIN_API getLatencySamples() override;
    // Accepts 32-bit samples at the supported rates only (kResultFalse
    // otherwise, and processing stops until a set-up is accepted again).
    // Any block size up to the host's maxSamplesPerBlock works; the adapter
    // renders in 32-sample sub-blocks. kOutOfMemory when the engine cannot
    // build its tables for the rate. An accepted set-up asks for a reset.
    tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    tresult PLUGIN_API setProcessing(TBool state) override;
    // Renders only while processing with an accepted set-up and prepared
    // buffers; otherwise, and for blocks that are not 32-bit, nothing is
    // touched. Output bus 0's silence flags tell the host whether the block
    // came out silent. Always kResultOk. [audio]
    tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) noexcept override;
    uint32 PLUGIN_API getTailSamples() override;

    // IProcessContextRequirements: the context fields the engine reads, as
    // kNeed... flags; hosts that honour it fill in only those. The layer
    // itself reads none (the transport tracker takes the position and tempo
    // it finds), so a product answers for its engine. Asked once between
    // initialize and setActive. [ui]
    uint32 PLUGIN_API getProcessContextRequirements() override { return 0; }

    // IPluginBase. initialize: kInvalidArgument for a null context (not
    // kept), kOutOfMemory when the buffers cannot be allocated (a later call
    // may try again), else kResultOk, also when already initialized.
    tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    // Resets the processor tree and frees the process buffers; buses, the
    // engine with its parameter values, the peer and the flags stay.
    tresult PLUGIN_API terminate() override;

    // IComponent
    tresult PLUGIN_API getControllerClassId(Steinberg::TUID classId) override;
    tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) override;
    // 0 for a media type or direction outside the VST3 values.
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
    // kInvalidArgument, with a record that is zero but busType -1, when there
    // is no such bus.
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index,
                                  Steinberg::Vst::BusInfo& bus) override;
    tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                      Steinberg::Vst::RoutingInfo& outInfo) override;
    // Stored only; processing does not consult it.
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index,
                                   TBool state) override;
    // Activation asks for a reset.
    tresult PLUGIN_API setActive(TBool state) override;
    // Every parameter back to its default, then the stored values, and a
    // reset asked for. A stream without a whole, well-formed document (empty,
    // short, a length word that is negative or larger than the stream, text
    // that does not parse) answers kResultFalse and changes nothing.
    tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    // kResultFalse before initialize; kResultOk only when the whole document
    // reached the stream.
    tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

    // Appends a bus to its list. May throw std::bad_alloc. [ui]
    void addAudioOutput(std::u16string_view name, Steinberg::Vst::SpeakerArrangement arrangement,
                        Steinberg::Vst::BusType busType = Steinberg::Vst::kMain);
    void addAudioInput(std::u16string_view name, Steinberg::Vst::SpeakerArrangement arrangement,
                       Steinberg::Vst::BusType busType = Steinberg::Vst::kMain);
    void addEventInput(std::u16string_view name, int32 channels,
                       Steinberg::Vst::BusType busType = Steinberg::Vst::kMain);

    // Makes component the engine, creates its processor tree, which takes
    // over the set-up and processing state the host already gave, and the
    // table that routes parameter tags to its modules: the tree must not
    // change from here on. An empty pointer changes nothing. May throw
    // std::bad_alloc and then changes nothing. [ui]
    void setComponent(std::shared_ptr<Tolvek::AudioCore::Component> component);

    // The class id getControllerClassId reports and its version text. [ui]
    void setControllerClass(const Steinberg::FUID& controllerClassId, std::string versionText);

    // Splits the tag into module id (low 16 bits) and parameter index (high
    // 16 bits) and sets that module's parameter; tags naming the root, a
    // module the engine does not hold or an index the module lacks are
    // dropped, and so is a value that is not a finite number (the parameter
    // keeps its value). [audio]
    void dispatchParameterChange(Steinberg::Vst::ParamID tag,
                                 Steinberg::Vst::ParamValue value) noexcept;

protected:
    // Only release() destroys the object.
    virtual ~AudioComponent();

    bool hasBuses(MediaType type, BusDirection dir) const noexcept;
    const std::shared_ptr<Tolvek::AudioCore::Component>& rootComponent() const noexcept
    {
        return component;
    }
    // Makes document the state document, releasing the one held. [ui]
    void setStateDocument(Steinberg::IPtr<VstXmlPreset> document) noexcept;
    bool hasStateDocument() const noexcept { return stateDocument != nullptr; }
    const std::string& getVersion() const noexcept { return version; }
    // Called by a derived setupProcessing whose own part failed after the
    // base accepted: processing stops until a set-up is accepted again.
    void refuseSetup() noexcept { setupAccepted = false; }
    // The next process call resets the processor tree before it renders. [any]
    void requestReset() noexcept { resetRequested.store(true, std::memory_order_release); }

private:
    using BusList = std::vector<std::shared_ptr<VstBus>>;

    // Null for a media type or direction outside the VST3 values.
    BusList* busList(MediaType type, BusDirection dir) noexcept;
    const BusList* busList(MediaType type, BusDirection dir) const noexcept;

    // The adapter's three callbacks. [audio]
    void renderSlice(Tolvek::AudioCore::EngineProcessData& data) noexcept;
    // One run of count samples from offset within the slice. [audio]
    void runEngine(Tolvek::AudioCore::EngineProcessData& data, int32 offset, int32 count) noexcept;
    void deliverEvent(Steinberg::Vst::Event& event, int64_t position) noexcept;
    void reportSilence(Steinberg::Vst::ProcessData& data) const noexcept;

    std::atomic<int32> refCount{1};
    std::shared_ptr<Tolvek::AudioCore::Processor> processor;
    std::shared_ptr<Tolvek::AudioCore::Component> component;
    // The component tree's modules by id, for the parameter router. [audio]
    Tolvek::AudioCore::ModuleTable modules;
    // Index direction * 2 + media type: audio in, event in, audio out, event out.
    std::array<BusList, 4> buses;
    Steinberg::IPtr<VstXmlPreset> stateDocument;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> peer;
    ProcessDataAdapter adapter;
    Steinberg::Vst::ProcessSetup processSetup{};
    bool initialized = false;
    bool setupAccepted = false;
    bool processing = false;
    bool active = false;
    Steinberg::FUID controllerClass;
    std::string version;
    // Silence flags of engine output bus 0, ANDed over the slices of one
    // host block. [audio]
    uint64_t blockSilence = 0;
    // Runs still to be cut to one sample after the last note-on. [audio]
    int32 shortRunsDue = 0;
    // Raised by the host calls that reset the engine, taken by process.
    std::atomic<bool> resetRequested{false};
    static_assert(std::atomic<bool>::is_always_lock_free, "the audio thread must not lock");
};

} // namespace VstImpl
