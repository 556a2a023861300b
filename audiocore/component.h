#pragma once

// The parameter-owning half of an engine module: its id, its live
// parameters and the knowledge of which processor to create. The component
// tree mirrors the processor tree and is always owned by shared pointers.
//
// Threads: built on the UI thread; setParameter on the audio thread (the
// parameter router); saveState and loadState on the UI thread.

#include "audiocore/component_parameter.h"
#include "audiocore/object_composite.h"
#include "audiocore/parameter_setup.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Steinberg::Vst
{
class IAttributeList;
}

namespace Tolvek::AudioCore
{

class Processor;

class Component : public Patterns::ObjectComposite<std::shared_ptr<Component>>,
                  public std::enable_shared_from_this<Component>
{
public:
    Component() = default;
    virtual ~Component();

    // A processor bound to this component, with its whole subtree. [ui]
    virtual std::shared_ptr<Processor> createProcessor() = 0;
    // An index the module does not have is ignored. [audio]
    virtual void setParameter(uint32_t index, float normalized) noexcept;
    virtual bool build(int32_t componentId);

    // Replaces every parameter with a fresh one at its default. Throws
    // std::out_of_range when the indices are not 0..n-1. [ui]
    void setParameters(const ParameterSetups& parameterSetups);
    void createParameter(int32_t index, const ParameterSetup& setup);

    // Pre-order walk of the subtree over the component state document: each
    // persistent parameter's plain value under its decimal tag. [ui]
    bool saveState(Steinberg::Vst::IAttributeList* list) const;
    // Resets every parameter, then applies the values the document holds,
    // persistent or not. [ui]
    bool loadState(Steinberg::Vst::IAttributeList* list);

    // 0 when the module has no parameter at this index. [audio]
    float plainValue(uint32_t index) const noexcept
    {
        return index < parameters.size() && parameters[index] ? parameters[index]->plain : 0.f;
    }
    float normalizedValue(uint32_t index) const noexcept
    {
        return index < parameters.size() && parameters[index] ? parameters[index]->normalized : 0.f;
    }

    int32_t id = 0; // ComponentId; low 16 bits of every tag of the module
    std::vector<std::shared_ptr<ComponentParameter>> parameters;
    ParameterSetups setups;
};

} // namespace Tolvek::AudioCore
