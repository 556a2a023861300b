#pragma once

// Small stand-ins for the catalogue's converters and module processors, so
// the framework is tested on its own.

#include "audiocore/generic_component.h"
#include "audiocore/processor.h"
#include "parameter/converter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace Vantle::Test
{

// Linear mapping min..max; with whole = true plain values are rounded half
// away from zero, as integer and list parameters are.
class LinearConverter final : public Tolvek::Parameter::IConverter
{
public:
    LinearConverter(float minValue, float maxValue, bool whole = false)
        : min(minValue)
        , max(maxValue)
        , whole(whole)
    {
    }

    float toPlain(float normalized) const noexcept override
    {
        const float x = std::max(std::min(normalized, 1.f), 0.f);
        const float plain = x * (max - min) + min;
        return whole ? std::round(plain) : plain;
    }
    float toNormalized(float plain) const noexcept override { return (plain - min) / (max - min); }
    int32_t stepCount() const noexcept override
    {
        return whole ? static_cast<int32_t>(max - min) : 0;
    }
    std::string toString(float plain) const override { return std::to_string(plain); }
    std::optional<float> fromString(const std::string& text) const override
    {
        return std::strtof(text.c_str(), nullptr);
    }
    float addModulation(float plain, float modulation) const noexcept override
    {
        return std::max(std::min(plain + modulation * (max - min), max), min);
    }

    float min, max;
    bool whole;
};

// A four-entry list: plain values are the indices 0..3.
inline LinearConverter makeListConverter()
{
    return LinearConverter(0.f, 3.f, true);
}

// Order in which processors ran, preallocated so process stays
// allocation-free.
struct RunLog
{
    std::array<int32_t, 64> ids{};
    std::size_t count = 0;
};

// Records what reaches it; every handler still runs the base behaviour so
// forwarding is exercised.
class ProbeProcessor : public Tolvek::AudioCore::Processor
{
public:
    using Event = Tolvek::AudioCore::ProcessorEvent;

    bool process(Tolvek::AudioCore::EngineProcessData& data) noexcept override
    {
        ++processCalls;
        if (log && log->count < log->ids.size()) log->ids[log->count++] = getId();
        return Processor::process(data);
    }
    void onNoteOn(Event& e) noexcept override
    {
        ++noteOnCalls;
        Processor::onNoteOn(e);
    }
    void onNoteOff(Event& e) noexcept override
    {
        ++noteOffCalls;
        Processor::onNoteOff(e);
    }
    void onPolyPressure(Event& e) noexcept override
    {
        ++polyPressureCalls;
        Processor::onPolyPressure(e);
    }
    void onNoteExpression(Event& e) noexcept override
    {
        ++noteExpressionCalls;
        Processor::onNoteExpression(e);
    }
    void onDataEvent(Event& e) noexcept override
    {
        ++dataCalls;
        Processor::onDataEvent(e);
    }
    void onGlideEvent(Event& e) noexcept override
    {
        ++glideCalls;
        Processor::onGlideEvent(e);
    }
    void glideTo(float targetKey) noexcept override { glideTarget = targetKey; }

    int handlerCalls() const
    {
        return noteOnCalls + noteOffCalls + polyPressureCalls + noteExpressionCalls + dataCalls +
               glideCalls;
    }

    int processCalls = 0;
    int noteOnCalls = 0;
    int noteOffCalls = 0;
    int polyPressureCalls = 0;
    int noteExpressionCalls = 0;
    int dataCalls = 0;
    int glideCalls = 0;
    float glideTarget = -99.f;
    RunLog* log = nullptr;
};

using ProbeComponent =
    Tolvek::AudioCore::GenericComponent<Tolvek::AudioCore::ObjectCreator<ProbeProcessor>>;

// A probe module with the given id and no parameters.
inline std::shared_ptr<ProbeComponent> makeProbeComponent(int32_t id)
{
    auto component = std::make_shared<ProbeComponent>();
    component->init(id, {});
    return component;
}

inline ProbeProcessor& probeAt(const Tolvek::AudioCore::Processor& parent, int32_t position)
{
    return static_cast<ProbeProcessor&>(*parent.at(position));
}

} // namespace Vantle::Test
