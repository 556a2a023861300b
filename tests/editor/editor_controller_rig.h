/*
 * Builds the factory's VstGuiEditController and initializes it against a private ConfigHome,
 * optionally seeding preferences.txt first. The destructor terminates the controller unless a test
 * already did so through terminate(). Helpers return a parameter object, the parameter's text for
 * its current value, and the preferences file as it is on disk.
 */
#pragma once

// The factory's editor-side controller, initialized with a private per-user
// folder, for tests of the sub-controllers it feeds.

#include "editor/vst_gui_edit_controller.h"

#include "tests/editor/update_handler_scope.h"
#include "tests/vst/config_home.h"
#include "vst/string128.h"

#include "pluginterfaces/base/smartpointer.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantle::Test
{

struct EditorControllerRig
{
    explicit EditorControllerRig(const char* preferences = nullptr)
    {
        updateHandler();
        // The file is written before initialize, so the controller finds it while starting.
        if (preferences) writeFile(home.file("preferences.txt"), preferences);
        EXPECT_EQ(controller->initialize(nullptr), Steinberg::kResultOk);
    }
    ~EditorControllerRig()
    {
        // terminate() sets the flag, so a test that checks its result does not cause a second
        // terminate here.
        if (!terminated) controller->terminate();
    }
    EditorControllerRig(const EditorControllerRig&) = delete;
    EditorControllerRig& operator=(const EditorControllerRig&) = delete;

    void terminate()
    {
        EXPECT_EQ(controller->terminate(), Steinberg::kResultOk);
        terminated = true;
    }
    Steinberg::Vst::Parameter* parameter(Steinberg::Vst::ParamID tag)
    {
        return controller->getParameterObject(tag);
    }
    // The parameter's own text for its current value.
    std::string valueText(Steinberg::Vst::ParamID tag)
    {
        Steinberg::Vst::String128 text{};
        Steinberg::Vst::Parameter* p = parameter(tag);
        // toString is given the parameter's current normalized value, so the text always follows
        // the latest setParamNormalized.
        p->toString(p->getNormalized(), text);
        return VstImpl::toUtf8(text);
    }
    std::string preferencesFile() const { return readFile(home.file("preferences.txt")); }

    // Declared before controller, so the folder exists when the controller is built and outlives
    // it during destruction.
    const ConfigHome home;
    Steinberg::IPtr<VstGuiEditController> controller = Steinberg::owned(new VstGuiEditController);
    bool terminated = false;
};

} // namespace Vantle::Test
