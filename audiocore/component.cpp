/*
 * Stores a module's parameters by index alongside their setup map, and saves or loads them as
 * attributes keyed by makeId of parameter index and component id. setParameters builds the
 * parameter vector from the setups, and setParameter is the write path used by the audio thread.
 * saveState and loadState recurse into the children, so one attribute list holds a whole subtree.
 * Because the keys include id, build must set id before any state is saved or loaded.
 */
#include "audiocore/component.h"

#include "audiocore/make_id.h"
#include "audiocore/state_key.h"

#include "pluginterfaces/vst/ivstattributes.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Tolvek::AudioCore
{

namespace
{

// Example: index 2 in component 5 packs to (2 << 16) | 5 = 131077.
StateKey stateKey(std::size_t index, int32_t componentId) noexcept
{
    return StateKey(static_cast<uint32_t>(makeId(static_cast<int32_t>(index), componentId)));
}

} // namespace

Component::~Component() = default;

void Component::setParameter(uint32_t index, float normalized) noexcept
{
    // An index past the vector is ignored, and so is a slot that holds no parameter.
    if (index >= parameters.size()) return;
    if (ComponentParameter* parameter = parameters[index].get())
        parameter->setNormalized(normalized);
}

bool Component::build(int32_t componentId)
{
    id = componentId;
    // The id is stored even when it is rejected as 0 or negative.
    return componentId > 0;
}

void Component::setParameters(const ParameterSetups& parameterSetups)
{
    parameters.clear();
    // The vector has one slot per setup, so a setup index at or past that count makes
    // createParameter throw.
    parameters.resize(parameterSetups.size());
    // A copy is kept so saveState can look up each index's persistent flag.
    setups = parameterSetups;
    for (const auto& [index, setup] : setups)
        createParameter(index, setup);
}

void Component::createParameter(int32_t index, const ParameterSetup& setup)
{
    if (index < 0 || static_cast<std::size_t>(index) >= parameters.size())
        throw std::out_of_range("Component::createParameter: index outside the parameter list");
    parameters[static_cast<std::size_t>(index)] = std::make_shared<ComponentParameter>(setup);
}

bool Component::saveState(Steinberg::Vst::IAttributeList* list) const
{
    if (!list) return false;
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        if (!parameters[i]) continue;
        const auto setup = setups.find(static_cast<int32_t>(i));
        // Parameters with no setup entry, or whose setup is not persistent, are not written.
        if (setup == setups.end() || !setup->second.persistent) continue;
        list->setFloat(stateKey(i, id).text, static_cast<double>(parameters[i]->plain));
    }
    for (const auto& child : children())
        child->saveState(list);
    return true;
}

bool Component::loadState(Steinberg::Vst::IAttributeList* list)
{
    if (!list) return false;
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        ComponentParameter* parameter = parameters[i].get();
        if (!parameter) continue;
        // Resetting first means a parameter missing from the list falls back to its default
        // instead of keeping its current value.
        parameter->reset();
        double stored = 0.0;
        if (list->getFloat(stateKey(i, id).text, stored) != Steinberg::kResultOk) continue;
        // A value that isStorableValue rejects is dropped, leaving the reset default in place.
        if (isStorableValue(stored)) parameter->setPlain(static_cast<float>(stored));
    }
    for (const auto& child : children())
        child->loadState(list);
    return true;
}

} // namespace Tolvek::AudioCore
