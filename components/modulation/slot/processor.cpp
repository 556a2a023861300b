#include "components/modulation/slot/processor.h"

#include "audiocore/component.h"
#include "audiocore/process_context.h"
#include "components/modulation/pin_lists.h"
#include "components/modulation/pins/target_pin.h"
#include "components/modulation/slot/component.h"
#include "components/modulation/slot/sync_note_lengths.h"

#include <cmath>
#include <utility>

namespace Tolvek::Components::Modulation::Slot
{

using AudioCore::Connection::IPin;
using Dsp::Modulation::Phase;

namespace
{

// List values are whole numbers; truncation turns them into indices.
int32_t listIndex(float plain) noexcept
{
    return plain >= 0.f && plain < 65536.f ? static_cast<int32_t>(plain) : 0;
}

} // namespace

Processor::Processor()
{
    // A clock that stands still until bind and setSampleRate configure it.
    sync.setSyncMode(Phase::FreeRunning);
    sync.setSampleRate(1.f);
    sync.setRate(0.f);
}

Processor::~Processor()
{
    if (source) source->removeConnection(this);
    if (target) target->removeConnection(this);
}

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    binding.pins = makePinList(kSlotPins);
    AudioCore::Processor::bind(std::move(binding));
    slotComponent = dynamic_cast<const Component*>(component.get());
    depthParameter = nullptr;
    activeParameter = nullptr;
    if (component && component->parameters.size() > Param::kActive)
    {
        depthParameter = component->parameters[Param::kDepth];
        activeParameter = component->parameters[Param::kActive];
    }
    depth = depthParameter && activeParameter ? depthParameter.get() : nullptr;
    active = activeParameter.get();
    setUpClock();
}

void Processor::setUpClock() noexcept
{
    sync = Phase{};
    sync.setSyncMode(Phase::TempoSync);
    sync.setSampleRate(sampleRate);
    sync.setRate(0.125f);
}

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    setSource(nullptr);
    if (target) target->removeConnection(this);
    target = nullptr;
    connected = false;
    polarityDiffers = false;
    convertToUnipolar = false;
    depthPin = nullptr;
    depthConnections = nullptr;
    amount = Connection{}.amount;
    value = Connection{}.value;
    heldValue = 0.f;
    inactiveValue = 0.f;
    syncPhase = 0.f;
    tempo = kDefaultTempo;
    instant = true;
    latch = true;
    setUpClock();
}

void Processor::setSampleRate(float rate)
{
    AudioCore::Processor::setSampleRate(rate);
    sync.setSampleRate(rate);
}

bool Processor::noteOn(float noteKey, float noteVelocity) noexcept
{
    const bool result = AudioCore::Processor::noteOn(noteKey, noteVelocity);
    const float length = syncNoteLength(parameterPlain(Param::kSync));
    instant = !(length > 0.f);
    if (!instant) sync.setRate(Phase::noteLenToRate(length));
    syncPhase = 0.f;
    connect();
    latch = true;
    // The matrix attached the dock's pins when the voice was built.
    depthPin =
        dock.targetPins.size() > SlotPin::kDepth ? dock.targetPins[SlotPin::kDepth] : nullptr;
    depthConnections = dynamic_cast<const TargetPin<Addition>*>(depthPin);
    return result;
}

void Processor::connect() noexcept
{
    std::shared_ptr<IPin> found;
    int32_t targetId = 0;
    if (pins && slotComponent)
    {
        found = pins->getPin(
            slotComponent->pinId(listIndex(parameterPlain(Param::kSource)), kSource), kSource);
        targetId = slotComponent->pinId(listIndex(parameterPlain(Param::kTarget)), kTarget);
    }
    setSource(std::move(found));
    updatePolarity();
    setTarget(targetId);
}

void Processor::setSource(std::shared_ptr<IPin> pin) noexcept
{
    if (source) source->removeConnection(this);
    // Only a source pin can feed a connection; anything else counts as absent.
    source = std::dynamic_pointer_cast<SourcePin>(std::move(pin));
    if (source) source->addConnection(this);
    sourceValue = source.get();
}

void Processor::setTarget(int32_t pinId) noexcept
{
    std::shared_ptr<IPin> found = pins ? pins->getPin(pinId, kTarget) : nullptr;
    if (target) target->removeConnection(this);
    target = std::dynamic_pointer_cast<ConnectionPin>(std::move(found));
    if (target)
    {
        target->addConnection(this);
        inactiveValue = target->neutralValue();
    }
    updatePolarity();
}

void Processor::updatePolarity() noexcept
{
    connected = source && target;
    if (!connected) return;
    polarityDiffers = source->isBipolar() != target->isBipolar();
    convertToUnipolar = polarityDiffers && target->isBipolar() == 0;
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    if (!connected || !depth || !(active->normalized > 0.f))
    {
        // An additive target adds 0 and a multiplicative one multiplies by 1,
        // as if the slot did not exist.
        heldValue = value = inactiveValue;
        amount = 0.f;
        return true;
    }

    // A tempo that is not a positive finite number would stop the clock or
    // poison its phase until the next note; the last good tempo stays instead.
    const auto& context = data.processContext;
    if (AudioCore::isTempoValid(context) && context.tempo > 0.0 && std::isfinite(context.tempo))
        tempo = static_cast<float>(context.tempo);

    // An unattached Depth pin sums nothing: 0.
    const float modulation =
        !depthPin || (depthConnections && depthConnections->connectionCount() == 0)
            ? 0.f
            : depthPin->getValue();
    // Depth is -100..100 %: one unit of modulation moves it by the whole
    // 200 % range, clamped at the ends. Most slots' Depth is unmodulated, and
    // the plain value is already in range, so the converter is skipped then.
    const float depthPercent =
        modulation == 0.f ? depth->plain : depth->addModulation(depth->plain, modulation);
    amount = depthPercent * 0.01f;

    value = sourceValue->getValue();
    if (convertToUnipolar) value = (value + 1.f) * 0.5f;

    if (latch || instant)
        heldValue = value;
    else
        value = heldValue;

    if (!instant)
    {
        // The clock's increment follows tempo, rate and rate of samples alone, so taking the
        // tempo here gives the steps it would give if it had taken it every run.
        if (tempo != sync.tempo()) sync.setTempo(tempo);
        latch = sync.advance(syncPhase, data.numSamples);
    }
    return true;
}

float Processor::parameterPlain(uint32_t index) const noexcept
{
    return component ? component->plainValue(index) : 0.f;
}

} // namespace Tolvek::Components::Modulation::Slot
