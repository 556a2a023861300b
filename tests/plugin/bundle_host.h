#pragma once

// A host around the loaded bundle: a private per-user folder, the module
// entered and its factory held, and the two classes created through that
// factory and driven only through their VST3 interfaces. Members are torn
// down in reverse order, so instances go before the factory and the factory
// before ModuleExit and dlclose.

#include "tests/plugin/loaded_bundle.h"

#include "plugin/plugin_ids.h"

#include "tests/plugin/hosted_controller.h"
#include "tests/plugin/hosted_processor.h"
#include "tests/vst/config_home.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vantle::Test
{

// The audio processor as the factory made it.
class BundleProcessor : public HostedProcessor
{
public:
    explicit BundleProcessor(Steinberg::IPluginFactory& factory)
        : HostedProcessor(
              createInstance<Steinberg::Vst::IComponent>(factory, Vantle::kProcessorUID))
    {
    }
};

// The edit controller as the factory made it.
class BundleController : public HostedController
{
public:
    explicit BundleController(Steinberg::IPluginFactory& factory)
        : HostedController(
              createInstance<Steinberg::Vst::IEditController>(factory, Vantle::kControllerUID))
    {
    }
};

// What a host holds while the bundle's editor is open: the entered module's factory, a
// controller it made and initialised, and that controller's "editor" view, null when any step
// failed. The view goes first, then the controller, then the factory.
class BundleEditor
{
public:
    explicit BundleEditor(LoadedBundle& module)
        : factory(module.factory())
    {
        if (!factory) return;
        controller = std::make_unique<BundleController>(*factory);
        if (controller->initialize() == Steinberg::kResultOk)
            view = Steinberg::owned(controller->edit->createView("editor"));
    }

    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    std::unique_ptr<BundleController> controller;
    Steinberg::IPtr<Steinberg::IPlugView> view;
};

// Each test gets a fresh per-user folder, set before the module is entered,
// and the module loaded, entered and its factory in hand.
class BundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.load()) << loadError();
        ASSERT_TRUE(module.enter());
        factory = module.factory();
        ASSERT_TRUE(factory);
    }

    const ConfigHome home;
    LoadedBundle module;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
};

} // namespace Vantle::Test
