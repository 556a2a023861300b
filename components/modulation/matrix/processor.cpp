#include "components/modulation/matrix/processor.h"

#include "audiocore/component.h"
#include "audiocore/make_id.h"
#include "components/modulation/pins/target_pin.h"
#include "components/modulation/slot/processor.h"

#include "pluginterfaces/vst/ivstnoteexpression.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tolvek::Components::Modulation::Matrix
{

using AudioCore::Connection::IPin;
using AudioCore::Connection::PinDescriptor;

namespace
{

// Custom note-expression type the slots offer as "NoteExprCustom".
constexpr Steinberg::Vst::NoteExpressionTypeID kCustomExpression = 100000;

std::shared_ptr<ConnectionPin> makePin(const PinDescriptor& descriptor)
{
    if (descriptor.isSource != 0) return std::make_shared<SourcePin>(descriptor);
    if (descriptor.combine == kMultiplicative)
        return std::make_shared<TargetPin<Multiplication>>(descriptor);
    return std::make_shared<TargetPin<Addition>>(descriptor);
}

} // namespace

Processor::Processor() = default;

// The registries go first; pins a slot still holds die with that slot.
Processor::~Processor()
{
    sourcePins.clear();
    targetPins.clear();
    superseded.clear();
}

void Processor::add(std::shared_ptr<AudioCore::Processor> child)
{
    if (!child) return;
    if (auto* slot = dynamic_cast<Slot::Processor*>(child.get()))
    {
        slot->setConnectionPins(this);
        ++slotCount;
    }
    registerPins(*child, kSource);
    registerPins(*child, kTarget);
    AudioCore::Processor::add(std::move(child));
}

void Processor::bind(AudioCore::ProcessorBinding binding)
{
    binding.pins = makePinList(kMatrixPins);
    AudioCore::Processor::bind(std::move(binding));
    registerPins(*this, kSource);
    registerPins(*this, kTarget);

    for (int32_t pin = 0; pin < MatrixPin::kCount; ++pin)
    {
        const auto found = sourcePins.find(AudioCore::makeId(pin, getId()));
        own[static_cast<std::size_t>(pin)] =
            found != sourcePins.end() ? static_cast<SourcePin*>(found->second.get()) : nullptr;
    }

    // A slot attaches to at most one source and one target, so one place per
    // slot on every pin means note-on never grows a connection list.
    const std::size_t capacity = std::max(ConnectionPin::kReservedConnections, slotCount);
    for (auto* registryOfDirection : {&sourcePins, &targetPins})
    {
        for (auto& entry : *registryOfDirection)
            entry.second->reserveConnections(capacity);
    }
}

void Processor::registerPins(AudioCore::Processor& processor, int32_t direction)
{
    Registry& pins = direction == kSource ? sourcePins : targetPins;
    const int32_t count = processor.dock.getPinCount(direction);
    for (int32_t i = 0; i < count; ++i)
    {
        const PinDescriptor descriptor = processor.dock.getPin(static_cast<uint32_t>(i), direction);
        std::shared_ptr<ConnectionPin> pin = makePin(descriptor);
        IPin* raw = pin.get();
        auto [entry, inserted] = pins.try_emplace(descriptor.pin, pin);
        if (!inserted)
        {
            // Ids are unique in a well-formed voice. Should one repeat, the newer
            // pin takes the id, and the older one is kept alive for the dock that
            // still points at it.
            superseded.push_back(std::move(entry->second));
            entry->second = std::move(pin);
        }
        processor.dock.connect(static_cast<uint32_t>(descriptor.pin), direction, raw);
    }
}

void Processor::reset() noexcept
{
    AudioCore::Processor::reset();
    // The modules' source pins too: a slot that reads one before its module runs again must
    // not see what the module wrote before the reset.
    for (auto& entry : sourcePins)
        entry.second->setValue(0.f);
    for (auto& pin : superseded)
        pin->setValue(0.f);
    glideRamp = Dsp::LinearRamp{kInitialGlideSeconds};
}

bool Processor::process(AudioCore::EngineProcessData& data) noexcept
{
    if (component)
    {
        const AudioCore::Component& c = *component;
        // Semitones to key units, in single precision and in this order: the
        // pin reaches +-PBendRange semitones at +-100 %.
        const float bendScale = c.plainValue(Param::kBendRange) / 12.f * 0.1875f;
        writeSource(MatrixPin::kPitchBend, bendScale * (c.plainValue(Param::kPitchBend) * 0.01f));
        writeSource(MatrixPin::kModWheel, c.normalizedValue(Param::kModWheel));
        writeSource(MatrixPin::kAfterTouch, c.normalizedValue(Param::kAfterTouch));
        writeSource(MatrixPin::kAuxIn, c.normalizedValue(Param::kAuxIn));

        glideRamp.setSteps(c.plainValue(Param::kGlideTime));
    }
    writeSource(MatrixPin::kKeyTrack,
                glideRamp.advance(static_cast<float>(data.numSamples) / sampleRate));
    return AudioCore::Processor::process(data);
}

bool Processor::noteOn(float noteKey, float noteVelocity) noexcept
{
    writeSource(MatrixPin::kKeyTrack, noteKey);
    writeSource(MatrixPin::kVelocity, noteVelocity);
    writeSource(MatrixPin::kExpressionVolume, 1.f);
    writeSource(MatrixPin::kExpressionPan, 0.f);
    writeSource(MatrixPin::kExpressionTuning, 0.f);
    writeSource(MatrixPin::kExpressionCustom, 0.f);
    writeSource(MatrixPin::kConstant, 1.f);
    glideRamp.setTarget(noteKey);
    glideRamp.reset();
    return AudioCore::Processor::noteOn(noteKey, noteVelocity);
}

void Processor::glideTo(float targetKey) noexcept
{
    glideRamp.setTarget(targetKey);
}

namespace
{

// Hosts send pressures and expression values in 0..1. One outside that, or no
// number at all, would carry an infinity or NaN through every target it
// modulates into the output, so it is brought to the range's nearer end, and
// NaN is dropped.
bool hostUnitValue(double value, double& clamped) noexcept
{
    if (std::isnan(value)) return false;
    clamped = std::clamp(value, 0.0, 1.0);
    return true;
}

} // namespace

void Processor::onPolyPressure(AudioCore::ProcessorEvent& event) noexcept
{
    double pressure = 0.0;
    if (hostUnitValue(event.polyPressure.pressure, pressure))
        writeSource(MatrixPin::kPolyPressure, static_cast<float>(pressure));
}

void Processor::onNoteExpression(AudioCore::ProcessorEvent& event) noexcept
{
    double value = 0.0;
    if (!hostUnitValue(event.noteExpressionValue.value, value)) return;
    switch (event.noteExpressionValue.typeId)
    {
    case Steinberg::Vst::kVolumeTypeID:
        // 0.25 is unity in the host's volume expression.
        writeSource(MatrixPin::kExpressionVolume, static_cast<float>(value * 4.0));
        break;
    case Steinberg::Vst::kPanTypeID:
        writeSource(MatrixPin::kExpressionPan, 2.f * static_cast<float>(value) - 1.f);
        break;
    case Steinberg::Vst::kTuningTypeID:
        writeSource(MatrixPin::kExpressionTuning,
                    (2.f * static_cast<float>(value) - 1.f) * kTuningRange);
        break;
    case kCustomExpression:
        writeSource(MatrixPin::kExpressionCustom, static_cast<float>(value));
        break;
    default:
        break;
    }
}

std::shared_ptr<IPin> Processor::getPin(int32_t pinId, int32_t direction) const noexcept
{
    const Registry& pins = registry(direction);
    const auto found = pins.find(pinId);
    if (found == pins.end()) return {};
    return found->second;
}

} // namespace Tolvek::Components::Modulation::Matrix
