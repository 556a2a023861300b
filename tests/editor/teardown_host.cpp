// A host that tears the editor down as a host's exit path may: the built module loaded through
// its exports, the editor embedded in a window on a private X server with a knob drag in
// progress, and main returning with all of it still open. The view is then removed, the
// instance released and the module left and closed either from an exit handler registered
// before the module was loaded ("atexit") or from the destructor of a static object made before
// it ("static"); both run after the module's own static objects are gone. The process exits 0
// only when that teardown ran and the host saw every beginEdit closed by its endEdit.

#include "tests/support/vst/edit_gesture_check.h"
#include "tests/support/vst/recording_component_handler.h"
#include "tests/vst/config_home.h"
#include "tools/editor/host_plug_frame.h"
#include "tools/editor/host_run_loop.h"
#include "tools/editor/host_window.h"
#include "tools/editor/xtest_input.h"
#include "tools/editor/xvfb_server.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/vst_module.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstplugview.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#ifndef VANTLE_VST3_MODULE_PATH
#error "VANTLE_VST3_MODULE_PATH must name the built module"
#endif

using namespace Steinberg;
using namespace Vantle;

namespace
{

using Recorder = Test::RecordingComponentHandler;

struct HostSide
{
    std::unique_ptr<EditorHost::XvfbServer> xvfb;
    std::unique_ptr<Host::VstModule> module;
    std::unique_ptr<Host::PluginInstance> instance;
    IPtr<Recorder> handler;
    std::unique_ptr<EditorHost::HostWindow> window;
    IPtr<EditorHost::HostRunLoop> runLoop;
    IPtr<EditorHost::HostPlugFrame> plugFrame;
    IPtr<IPlugView> view;
};

// Made on first use, before the module loads, and never destroyed with the static objects, so
// the teardown below still finds it.
HostSide& host()
{
    static HostSide* made = new HostSide;
    return *made;
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "teardown host: %s\n", message.c_str());
    std::_Exit(1);
}

void tearDown()
{
    HostSide& h = host();
    if (!h.view) fail("the editor was not open when the teardown ran");
    h.view->removed();
    h.view->setFrame(nullptr);
    h.view = nullptr;
    const Test::EditGestureReport edits = Test::checkEditGestures(h.handler->records());
    if (!edits.fault.empty()) fail(edits.fault);
    if (edits.open > 0) fail("an edit was never ended");
    if (edits.begun == 0) fail("no edit had begun");
    h.instance.reset();
    h.module.reset();
    h.plugFrame = nullptr;
    h.runLoop = nullptr;
    h.window.reset();
    h.xvfb.reset();
    std::printf("teardown host: editor removed with %d edit(s) closed\n", edits.begun);
    std::fflush(stdout);
}

struct TearsDownWhenDestroyed
{
    ~TearsDownWhenDestroyed()
    {
        if (armed) tearDown();
    }
    bool armed = false;
};

// The process's own per-user folder, whoever starts it; made first, so it outlives the teardown.
const Test::ConfigHome privateUserFolder;

// Constructed before main, so destroyed after the module's static objects.
TearsDownWhenDestroyed staticTeardown;

// Presses the left button on the first spot whose parameter a drag begins to edit, and moves
// the pointer with the button held; false when no spot does.
bool startDrag(HostSide& h, EditorHost::XTestInput& pointer)
{
    FUnknownPtr<Vst::IParameterFinder> finder(h.view);
    if (!finder) return false;
    for (int y = 8; y < 600; y += 16)
        for (int x = 8; x < 960; x += 16)
        {
            Vst::ParamID tag = 0;
            if (finder->findParameter(x, y, tag) != kResultTrue) continue;
            h.handler->clear();
            pointer.moveTo(x, y);
            pointer.press(1);
            pointer.moveTo(x + 3, y - 12);
            if (Test::checkEditGestures(h.handler->records()).open > 0) return true;
            pointer.release(1);
        }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    HostSide& h = host();
    if (mode == "atexit")
        std::atexit(tearDown);
    else if (mode == "static")
        staticTeardown.armed = true;
    else
        fail("usage: teardown-host atexit|static");

    std::string error;
    if (const char* display = std::getenv("DISPLAY"); !display || !*display)
        if (h.xvfb = EditorHost::XvfbServer::start(error); !h.xvfb) fail(error);
    h.module = Host::VstModule::load(VANTLE_VST3_MODULE_PATH, error);
    if (!h.module) fail(error);
    h.instance = Host::PluginInstance::create(*h.module, error);
    if (!h.instance) fail(error);
    h.handler = owned(new Recorder);
    h.instance->controller().setComponentHandler(h.handler);
    h.view = owned(h.instance->controller().createView(Vst::ViewType::kEditor));
    if (!h.view) fail("the controller made no editor");
    ViewRect size;
    h.view->getSize(&size);
    h.window = EditorHost::HostWindow::create(size.getWidth(), size.getHeight(), error);
    if (!h.window) fail(error);
    h.runLoop = owned(new EditorHost::HostRunLoop);
    h.plugFrame = owned(new EditorHost::HostPlugFrame(*h.runLoop, [&h](int32 width, int32 height)
                                                      { h.window->resize(width, height); }));
    h.view->setFrame(h.plugFrame);
    if (h.view->attached(h.window->viewParent(), kPlatformTypeX11EmbedWindowID) != kResultTrue)
        fail("the editor did not attach");
    h.runLoop->runFor(100);

    EditorHost::XTestInput pointer(*h.window, *h.runLoop);
    if (!pointer.isAvailable(error)) fail(error);
    if (!startDrag(h, pointer)) fail("no control began an edit under a drag");
    // The button stays down: the editor goes while the knob is held.
    return 0;
}
