#pragma once

// A small voice for the matrix and slot tests: the matrix with an amp
// envelope, an LFO, an oscillator and an amplifier (probes standing in for
// the real modules), followed by routes whose pins the test chooses, in the
// order the engine graph uses (sources, then targets, then slots).

#include "audiocore/make_id.h"
#include "components/modulation/matrix/processor.h"
#include "components/modulation/slot/component.h"
#include "components/modulation/slot/processor.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "tests/support/engine/pin_probe.h"
#include "tests/support/engine/voice_driver.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantle::Test
{

namespace Id = Tolvek::Parameter::ComponentId;
namespace Slot = Tolvek::Components::Modulation::Slot;
namespace Matrix = Tolvek::Components::Modulation::Matrix;

constexpr int32_t pinId(int32_t index, int32_t moduleId) noexcept
{
    return Tolvek::AudioCore::makeId(index, moduleId);
}

// A slot whose pins the test sets directly.
class RouteComponent : public Slot::Component
{
public:
    int32_t pinId(int32_t, int32_t direction) const noexcept override
    {
        return direction == Mod::kSource ? source : target;
    }
    int32_t source = 0;
    int32_t target = 0;
};

struct Route
{
    int32_t id;
    int32_t source; // pin id
    int32_t target; // pin id
    float depthPercent = 100.f;
};

// Normalized values of the slot parameters.
inline float depthNorm(float percent)
{
    return (percent + 100.f) / 200.f;
}
inline float syncNorm(int32_t listIndex)
{
    return static_cast<float>(listIndex) / 21.f;
}

class TestVoice
{
public:
    explicit TestVoice(const std::vector<Route>& routes)
    {
        static const Tolvek::Parameter::ParameterTable kNoParameters;
        matrixComponent = makeModule<GenericModule<Matrix::Processor>>(
            Id::kModMatrix, Tolvek::Parameter::MatrixParameters());
        matrixComponent->add(makeModule<GenericModule<EnvelopeProbe>>(Id::kAmpEnv, kNoParameters));
        matrixComponent->add(makeModule<GenericModule<LfoProbe>>(Id::kLfo1, kNoParameters));
        matrixComponent->add(makeModule<GenericModule<OscillatorProbe>>(Id::kOsc1, kNoParameters));
        matrixComponent->add(makeModule<GenericModule<AmplifierProbe>>(Id::kAmp, kNoParameters));
        for (const Route& r : routes)
        {
            auto route = makeModule<RouteComponent>(r.id, Tolvek::Parameter::SlotParameters());
            route->source = r.source;
            route->target = r.target;
            route->setParameter(Slot::Param::kDepth, depthNorm(r.depthPercent));
            matrixComponent->add(route);
        }
        matrix = std::static_pointer_cast<Matrix::Processor>(matrixComponent->createProcessor());
        driver = std::make_unique<VoiceDriver>(matrix);
    }

    Tolvek::AudioCore::Component& route(int32_t id) { return *matrixComponent->find(id); }
    RouteComponent& routeComponent(int32_t id)
    {
        return static_cast<RouteComponent&>(*matrixComponent->find(id));
    }
    Slot::Processor& slot(int32_t id) { return *processorOf<Slot::Processor>(*matrix, id); }
    EnvelopeProbe& envelope() { return *processorOf<EnvelopeProbe>(*matrix, Id::kAmpEnv); }
    LfoProbe& lfo() { return *processorOf<LfoProbe>(*matrix, Id::kLfo1); }
    OscillatorProbe& osc() { return *processorOf<OscillatorProbe>(*matrix, Id::kOsc1); }
    AmplifierProbe& amp() { return *processorOf<AmplifierProbe>(*matrix, Id::kAmp); }

    // Combined modulation of a target pin as a module reading it now sees it.
    float target(int32_t id) const { return matrix->getPin(id, Mod::kTarget)->getValue(); }
    float source(int32_t id) const { return matrix->getPin(id, Mod::kSource)->getValue(); }

    std::shared_ptr<Tolvek::AudioCore::Component> matrixComponent;
    std::shared_ptr<Matrix::Processor> matrix;
    std::unique_ptr<VoiceDriver> driver;
};

} // namespace Vantle::Test
