#pragma once

// A probe voice (see probe_voice.h) with helpers to set the product's
// parameters by their plain values and to read pins and probes.

#include "audiocore/make_id.h"
#include "components/modulation/matrix/processor.h"
#include "components/modulation/slot/processor.h"
#include "parameter/component_ids.h"
#include "parameter/string_lists.h"
#include "tests/support/engine/probe_voice.h"
#include "tests/support/engine/voice_driver.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantle::Test
{

namespace Id = Tolvek::Parameter::ComponentId;
namespace Mod = Tolvek::Components::Modulation;

template <typename List>
int32_t indexOf(const List& list, const std::string& text)
{
    const auto found = std::find(list.begin(), list.end(), text);
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

class ProbeVoice
{
public:
    ProbeVoice()
        : component(makeProbeVoiceComponent())
        , matrix(std::static_pointer_cast<Mod::Matrix::Processor>(component->createProcessor()))
        , driver(matrix)
    {
    }

    // Sets a parameter from its plain value through the component's own
    // converter, as state loading does.
    void setPlain(int32_t moduleId, uint32_t index, float plain)
    {
        auto module = moduleId == Id::kModMatrix ? component : component->find(moduleId);
        module->parameters.at(index)->setPlain(plain);
    }

    // A user slot set up by its list texts.
    void setSlot(int32_t slotId, const std::string& source, const std::string& target,
                 float depthPercent)
    {
        setPlain(slotId, Mod::Slot::Param::kSource,
                 static_cast<float>(indexOf(Tolvek::Parameter::ModSourceList(), source)));
        setPlain(slotId, Mod::Slot::Param::kTarget,
                 static_cast<float>(indexOf(Tolvek::Parameter::ModTargetList(), target)));
        setPlain(slotId, Mod::Slot::Param::kDepth, depthPercent);
    }

    float source(int32_t pin, int32_t moduleId) const
    {
        return matrix->getPin(Tolvek::AudioCore::makeId(pin, moduleId), Mod::kSource)->getValue();
    }
    float target(int32_t pin, int32_t moduleId) const
    {
        return matrix->getPin(Tolvek::AudioCore::makeId(pin, moduleId), Mod::kTarget)->getValue();
    }

    template <typename P>
    P& module(int32_t id)
    {
        return *processorOf<P>(*matrix, id);
    }
    Mod::Slot::Processor& slot(int32_t id) { return module<Mod::Slot::Processor>(id); }

    std::shared_ptr<Tolvek::AudioCore::Component> component;
    std::shared_ptr<Mod::Matrix::Processor> matrix;
    VoiceDriver driver;
};

} // namespace Vantle::Test
