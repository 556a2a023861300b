/*
 * The VST3 processor side of a plug-in built around an engine component. It answers the host's
 * FUnknown, IComponent, IAudioProcessor and IConnectionPoint calls and keeps the bus lists.
 * initialize binds the adapter's process, event and parameter callbacks to renderSlice,
 * deliverEvent and dispatchParameterChange, and process hands each accepted block to the adapter.
 * setComponent builds the engine processor and module table. setupProcessing, setActive and a
 * successful setState request a reset, which process performs on the audio thread before
 * rendering. Silence flags gathered across slices are reported after each block.
 */
#include "vst/audio_component.h"

#include "audiocore/bus_channel.h"
#include "audiocore/processor_event.h"
#include "dsp/scoped_denormal_flush.h"

#include "pluginterfaces/base/ibstream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace VstImpl
{

namespace
{

// The engine's record carries the first 20 bytes of the host event's payload:
// the whole of every note, pressure and expression value it acts on.
constexpr std::size_t kEventPayloadBytes = 20;

bool isSupportedRate(double rate) noexcept
{
    // A rate is accepted only when it equals one listed in kSupportedSampleRates exactly, as a
    // double.
    const auto& rates = AudioComponent::kSupportedSampleRates;
    return std::find(rates.begin(), rates.end(), rate) != rates.end();
}

} // namespace

AudioComponent::AudioComponent() = default;

AudioComponent::~AudioComponent() = default;

// ---- FUnknown --------------------------------------------------------------

tresult PLUGIN_API AudioComponent::queryInterface(const TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    // IPluginBase and FUnknown resolve through IComponent, so those three queries give the same
    // pointer.
    if (FUnknownPrivate::iidEqual(iid, IAudioProcessor::iid))
        *obj = static_cast<IAudioProcessor*>(this);
    else if (FUnknownPrivate::iidEqual(iid, IComponent::iid) ||
             FUnknownPrivate::iidEqual(iid, IPluginBase::iid) ||
             FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        *obj = static_cast<IComponent*>(this);
    else if (FUnknownPrivate::iidEqual(iid, IConnectionPoint::iid))
        *obj = static_cast<IConnectionPoint*>(this);
    else if (FUnknownPrivate::iidEqual(iid, IProcessContextRequirements::iid))
        *obj = static_cast<IProcessContextRequirements*>(this);
    else
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // A successful query adds a reference, which the caller must release.
    addRef();
    return kResultOk;
}

uint32 PLUGIN_API AudioComponent::addRef()
{
    return static_cast<uint32>(++refCount);
}

uint32 PLUGIN_API AudioComponent::release()
{
    const int32 count = --refCount;
    // The count is kept in a local because no member may be read after delete this.
    if (count == 0) delete this;
    return static_cast<uint32>(count);
}

// ---- IConnectionPoint ------------------------------------------------------

tresult PLUGIN_API AudioComponent::connect(IConnectionPoint* other)
{
    if (!other) return kInvalidArgument;
    // One peer at a time: a second connect is refused until disconnect.
    if (peer) return kResultFalse;
    peer = other;
    return kResultOk;
}

tresult PLUGIN_API AudioComponent::disconnect(IConnectionPoint* other)
{
    // disconnect must name the current peer; with no peer, disconnect(nullptr) matches and
    // succeeds.
    if (other != peer.get()) return kInvalidArgument;
    peer = nullptr;
    return kResultOk;
}

tresult PLUGIN_API AudioComponent::notify(IMessage*)
{
    return kResultOk;
}

// ---- IAudioProcessor -------------------------------------------------------

tresult PLUGIN_API AudioComponent::setBusArrangements(SpeakerArrangement*, int32,
                                                      SpeakerArrangement*, int32)
{
    return kNotImplemented;
}

tresult PLUGIN_API AudioComponent::getBusArrangement(BusDirection dir, int32 index,
                                                     SpeakerArrangement& arr)
{
    // arr stays 0 when no audio bus is found at index, and a zero arrangement turns into
    // kInvalidArgument.
    arr = 0;
    const BusList* list = busList(kAudio, dir);
    // The cast to uint32 turns a negative index into a huge one, so a single comparison rejects
    // both ends.
    if (list && static_cast<uint32>(index) < list->size())
        if (const auto* bus = dynamic_cast<const VstAudioBus*>((*list)[size_t(index)].get()))
            arr = bus->getArrangement();
    return arr != 0 ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API AudioComponent::canProcessSampleSize(int32 symbolicSampleSize)
{
    // Answers true only for the sample size of the last stored set-up, and setupProcessing stores
    // only kSample32.
    return symbolicSampleSize == processSetup.symbolicSampleSize ? kResultOk : kResultFalse;
}

uint32 PLUGIN_API AudioComponent::getLatencySamples()
{
    return 0;
}

tresult PLUGIN_API AudioComponent::setupProcessing(ProcessSetup& setup)
{
    // Cleared first, so a refused set-up also stops process until a later set-up is accepted.
    setupAccepted = false;
    if (setup.symbolicSampleSize != kSample32) return kResultFalse;
    if (!isSupportedRate(setup.sampleRate)) return kResultFalse;

    // processSetup is stored before the engine's rate is set. When setSampleRate throws,
    // setupAccepted stays false and process renders nothing.
    processSetup = setup;
    adapter.setSampleRate(setup.sampleRate);
    try
    {
        if (processor) processor->setSampleRate(static_cast<float>(setup.sampleRate));
    }
    catch (...)
    {
        return kOutOfMemory;
    }
    setupAccepted = true;
    // The engine is not reset here; the reset runs on the audio thread at the next process.
    requestReset();
    return kResultOk;
}

tresult PLUGIN_API AudioComponent::setProcessing(TBool state)
{
    processing = state != 0;
    if (processor) processor->setProcessing(processing);
    return kResultOk;
}

tresult PLUGIN_API AudioComponent::process(ProcessData& data) noexcept
{
    Tolvek::Dsp::ScopedDenormalFlush flush;
    // A 64-bit block after a 32-bit set-up would be written as floats into
    // double buffers.
    if (!processing || !setupAccepted || data.symbolicSampleSize != kSample32) return kResultOk;
    // Blocks that are not rendered still answer kResultOk, and their buffers are not touched here.
    if (!adapter.isSetUp()) return kResultOk;

    // exchange reads and clears the flag in one step, so a request made during this block is not
    // lost. Several requests between two blocks give one reset.
    if (resetRequested.exchange(false, std::memory_order_acquire))
    {
        if (processor) processor->reset();
        // Single-sample runs still pending from an earlier note-on are dropped with the reset.
        shortRunsDue = 0;
    }
    // All bits set to start, because runEngine ANDs in each slice's flags. A channel stays silent
    // only if every slice flagged it.
    blockSilence = ~uint64_t{0};
    adapter.process(data);
    reportSilence(data);
    return kResultOk;
}

uint32 PLUGIN_API AudioComponent::getTailSamples()
{
    return kInfiniteTail;
}

// ---- IPluginBase -----------------------------------------------------------

tresult PLUGIN_API AudioComponent::initialize(FUnknown* context)
{
    if (!context) return kInvalidArgument;
    // A second initialize succeeds without setting the adapter up again or rebinding its
    // callbacks.
    if (initialized) return kResultOk;
    try
    {
        adapter.setup(static_cast<IComponent*>(this));
    }
    catch (...)
    {
        return kOutOfMemory;
    }
    adapter.setProcessCallback(ProcessCallback::bind<&AudioComponent::renderSlice>(*this));
    adapter.setEventCallback(EventCallback::bind<&AudioComponent::deliverEvent>(*this));
    adapter.setParameterCallback(
        ParameterCallback::bind<&AudioComponent::dispatchParameterChange>(*this));
    initialized = true;
    return kResultOk;
}

tresult PLUGIN_API AudioComponent::terminate()
{
    // The engine is reset even when not initialized, while the adapter is released only once.
    if (processor) processor->reset();
    if (initialized)
    {
        adapter.release();
        initialized = false;
    }
    return kResultOk;
}

// ---- IComponent ------------------------------------------------------------

tresult PLUGIN_API AudioComponent::getControllerClassId(TUID classId)
{
    // A controller class never set, or one that is not valid, answers kResultFalse.
    if (!classId || !controllerClass.isValid()) return kResultFalse;
    controllerClass.toTUID(classId);
    return kResultOk;
}

tresult PLUGIN_API AudioComponent::setIoMode(IoMode)
{
    return kNotImplemented;
}

int32 PLUGIN_API AudioComponent::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = busList(type, dir);
    return list ? static_cast<int32>(list->size()) : 0;
}

tresult PLUGIN_API AudioComponent::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                              BusInfo& bus)
{
    BusInfo info{};
    // busType -1 marks failure: an unknown type or direction, an index out of range, or a bus
    // whose getInfo fails.
    info.busType = -1;
    const BusList* list = busList(type, dir);
    if (list && static_cast<uint32>(index) < list->size())
        if ((*list)[size_t(index)]->getInfo(info) != kResultOk) info.busType = -1;
    // The caller's BusInfo is overwritten even on failure, with zeroed fields and busType -1.
    bus = info;
    return info.busType == -1 ? kInvalidArgument : kResultOk;
}

tresult PLUGIN_API AudioComponent::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult PLUGIN_API AudioComponent::activateBus(MediaType type, BusDirection dir, int32 index,
                                               TBool state)
{
    BusList* list = busList(type, dir);
    if (!list || static_cast<uint32>(index) >= list->size()) return kInvalidArgument;
    (*list)[size_t(index)]->setActive(state != 0);
    return kResultOk;
}

tresult PLUGIN_API AudioComponent::setActive(TBool state)
{
    active = state != 0;
    // Only activation requests a reset; deactivation leaves the pending flag as it is.
    if (active) requestReset();
    return kResultOk;
}

tresult PLUGIN_API AudioComponent::setState(IBStream* state)
{
    if (!state) return kInvalidArgument;
    IPtr<VstXmlPreset> document;
    try
    {
        // Each call builds a fresh document, carrying the version text given to
        // setControllerClass.
        document = owned(new VstXmlPreset(FUID(), version));
    }
    catch (...)
    {
        return kOutOfMemory;
    }
    // The document is read whole before any parameter is touched, so a bad
    // stream leaves every parameter as it was.
    tresult result = document->read(state);
    if (result == kResultOk)
    {
        try
        {
            // An unset component, or a loadState that answers false, gives kResultFalse and no
            // reset.
            result = component && component->loadState(document.get()) ? kResultOk : kResultFalse;
        }
        catch (...)
        {
            result = kOutOfMemory;
        }
    }
    // A new patch starts from silence, like a newly loaded instance.
    if (result == kResultOk) requestReset();
    return result;
}

tresult PLUGIN_API AudioComponent::getState(IBStream* state)
{
    if (!state) return kInvalidArgument;
    if (!stateDocument || !component) return kResultFalse;
    // The one state document is reused for every save, so it is emptied before saveState fills it.
    if (const tresult reset = stateDocument->reset(); reset != kResultOk) return reset;
    component->saveState(stateDocument.get());
    return stateDocument->write(state);
}

// ---- building --------------------------------------------------------------

void AudioComponent::addAudioOutput(std::u16string_view name, SpeakerArrangement arrangement,
                                    BusType busType)
{
    // buses is indexed by direction * 2 + media type. With the SDK's kAudio 0, kEvent 1, kInput 0
    // and kOutput 1, audio outputs go to slot 2.
    buses[size_t(kOutput) * 2 + kAudio].push_back(
        std::make_shared<VstAudioBus>(name, arrangement, busType, kOutput));
}

void AudioComponent::addAudioInput(std::u16string_view name, SpeakerArrangement arrangement,
                                   BusType busType)
{
    buses[size_t(kInput) * 2 + kAudio].push_back(
        std::make_shared<VstAudioBus>(name, arrangement, busType, kInput));
}

void AudioComponent::addEventInput(std::u16string_view name, int32 channels, BusType busType)
{
    buses[size_t(kInput) * 2 + kEvent].push_back(
        std::make_shared<VstEventBus>(name, channels, busType, kInput));
}

void AudioComponent::setComponent(std::shared_ptr<Tolvek::AudioCore::Component> root)
{
    // A null root leaves the current engine, processor and module table in place.
    if (!root) return;
    auto rootProcessor = root->createProcessor();
    Tolvek::AudioCore::ModuleTable table;
    table.build(*root);
    // A host may set up processing before initialize builds the engine.
    if (rootProcessor && setupAccepted)
        rootProcessor->setSampleRate(static_cast<float>(processSetup.sampleRate));
    // The new processor takes on the processing state the host already set, before it replaces the
    // old one.
    if (rootProcessor && processing) rootProcessor->setProcessing(true);
    // The members are replaced only after createProcessor and build have run, so an exception from
    // either leaves the old engine whole.
    component = std::move(root);
    processor = std::move(rootProcessor);
    modules = std::move(table);
}

void AudioComponent::setControllerClass(const FUID& controllerClassId, std::string versionText)
{
    controllerClass = controllerClassId;
    version = std::move(versionText);
}

void AudioComponent::setStateDocument(IPtr<VstXmlPreset> document) noexcept
{
    stateDocument = std::move(document);
}

bool AudioComponent::hasBuses(MediaType type, BusDirection dir) const noexcept
{
    const BusList* list = busList(type, dir);
    return list && !list->empty();
}

AudioComponent::BusList* AudioComponent::busList(MediaType type, BusDirection dir) noexcept
{
    // Any other media type or direction gets null, which every caller treats as having no buses.
    if ((type != kAudio && type != kEvent) || (dir != kInput && dir != kOutput)) return nullptr;
    return &buses[size_t(dir) * 2 + size_t(type)];
}

const AudioComponent::BusList* AudioComponent::busList(MediaType type,
                                                       BusDirection dir) const noexcept
{
    // The const overload reuses the non-const one, which only computes a pointer and writes
    // nothing.
    return const_cast<AudioComponent*>(this)->busList(type, dir);
}

// ---- audio thread ----------------------------------------------------------

void AudioComponent::dispatchParameterChange(ParamID tag, ParamValue value) noexcept
{
    // A normalized value that is no number, or an infinite one, says nothing
    // about where the control stands: the last value holds.
    if (!std::isfinite(value)) return;
    // The table holds the modules below the root only, so id 0 never names
    // the root.
    modules.setParameter(tag, static_cast<float>(value));
}

void AudioComponent::renderSlice(Tolvek::AudioCore::EngineProcessData& data) noexcept
{
    // Without an engine the slice is left as the adapter handed it.
    if (!processor) return;
    // Single-sample runs right after a note-on: see kShortRunsAfterNoteOn.
    int32 done = 0;
    // One sample per call while runs are due. With shortRunsDue at 3 and a 64-sample slice,
    // samples 0, 1 and 2 run singly and the other 61 run in one call. The count carries over into
    // the next slice when a slice is shorter.
    for (; shortRunsDue > 0 && done < data.numSamples; ++done, --shortRunsDue)
        runEngine(data, done, 1);
    if (done < data.numSamples) runEngine(data, done, data.numSamples - done);
}

void AudioComponent::runEngine(Tolvek::AudioCore::EngineProcessData& data, int32 offset,
                               int32 count) noexcept
{
    const int32 length = data.numSamples;
    const int64_t position = data.position;
    // shift moves every channel pointer of every bus, so the engine sees the run as starting at
    // its own first sample.
    auto shift = [&data](std::ptrdiff_t samples)
    {
        for (int32 b = 0; b < data.numOutputs; ++b)
            for (int32 c = 0; c < data.outputs[b].numChannels; ++c)
                data.outputs[b].channelBuffers32[c] += samples;
        for (int32 b = 0; b < data.numInputs; ++b)
            for (int32 c = 0; c < data.inputs[b].numChannels; ++c)
                data.inputs[b].channelBuffers32[c] += samples;
    };
    // The pointer shift and the changes to numSamples and position are undone after process, so
    // data leaves as it came except for what the engine wrote.
    if (offset > 0) shift(offset);
    data.numSamples = count;
    // For example, a run at offset 3 of a slice at position 1000 is told it starts at 1003.
    data.position = position + offset;
    processor->process(data);
    // Only output bus 0 takes part in the silence tally.
    if (data.outputs && data.numOutputs > 0) blockSilence &= data.outputs[0].silenceFlags;
    data.numSamples = length;
    data.position = position;
    if (offset > 0) shift(-offset);
}

void AudioComponent::deliverEvent(Event& event, int64_t position) noexcept
{
    if (!processor) return;
    Tolvek::AudioCore::ProcessorEvent engineEvent;
    engineEvent.busIndex = event.busIndex;
    engineEvent.sampleOffset = event.sampleOffset;
    engineEvent.ppqPosition = event.ppqPosition;
    engineEvent.flags = event.flags;
    engineEvent.type = event.type;
    // Raw payload bytes are copied, so the engine's record must be at least kEventPayloadBytes
    // long.
    static_assert(sizeof(engineEvent.noteOn) >= kEventPayloadBytes);
    std::memcpy(&engineEvent.noteOn, &event.noteOn, kEventPayloadBytes);
    engineEvent.position = position;
    // value is zeroed; only the fields copied above come from the host's event.
    engineEvent.value = 0.f;
    processor->handleEvent(engineEvent);
    // Every note-on restarts the count, including one that arrives while earlier short runs are
    // still due.
    if (event.type == Event::kNoteOnEvent) shortRunsDue = kShortRunsAfterNoteOn;
}

// The engine's voices flag output bus 0 silent while idle and the effects keep
// the flags while they add nothing; the host learns a block was silent only
// when every slice of it was. Other buses get no flags: clearing them is
// always safe.
void AudioComponent::reportSilence(ProcessData& data) const noexcept
{
    // An empty block, or one with no outputs, leaves the host's flags as they are.
    if (data.numSamples <= 0 || !data.outputs || data.numOutputs < 1) return;
    // Every bus is cleared first; only bus 0 may get flags back.
    for (int32 b = 0; b < data.numOutputs; ++b)
        data.outputs[b].silenceFlags = 0;
    const int32 rendered =
        std::min(data.outputs[0].numChannels, ProcessDataAdapter::kChannelsPerBus);
    // Flags for channels beyond those rendered, capped at kChannelsPerBus, are masked off.
    data.outputs[0].silenceFlags = blockSilence & Tolvek::AudioCore::channelMask(rendered);
}

} // namespace VstImpl
