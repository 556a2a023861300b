#pragma once

// The product's root component: registers the module creators by name, builds
// the whole module tree with its fixed ids and child order (the child order is
// the processing order), connects the fixed modulation routes and creates the
// root of the processor tree. Built once per audio processor instance. [ui]

#include "audiocore/component.h"
#include "audiocore/processor.h"

#include <cstdint>
#include <memory>

namespace Vantle
{

class Component : public Tolvek::AudioCore::Component
{
public:
    // Registers the fourteen module creators, replacing those of any earlier root.
    Component();

    // A built root; id 0 is what the audio processor passes.
    static std::shared_ptr<Tolvek::AudioCore::Component> create(int32_t id);

    // A plain processor whose children are the processors of this component's
    // children: voice master, distortion, trance gate, delay.
    std::shared_ptr<Tolvek::AudioCore::Processor> createProcessor() override;

    // Builds the tree and applies the routes. The root keeps id 0.
    bool build(int32_t id) override;

    // Connects the fixed routes and switches on Osc2's Sync Mode and the delay's
    // Sync, which the host never sees.
    void applyFixedRoutes();
};

} // namespace Vantle
