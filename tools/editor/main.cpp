// vantle-editor: shows a plug-in's editor the way a Linux host does. The module is loaded
// through its exports, the controller asked for its "editor" view, and the view embedded in a
// top-level X11 window with the host's run loop; a pointer script can drive it and a
// screenshot record it. What the host receives (edits, resize requests) is printed.
//
// --zoom zooms the plug-in's editor as its user does: a step of the SCALING menu sets the
// controller's ZoomFactor parameter, and the editor asks its frame for the new size. The
// toolkit's test view has no such menu and takes the host's content scale instead.

#include "tools/editor/editor_options.h"
#include "tools/editor/host_plug_frame.h"
#include "tools/editor/host_run_loop.h"
#include "tools/editor/host_window.h"
#include "tools/editor/pointer_script.h"
#include "tools/editor/printing_component_handler.h"
#include "tools/editor/test_view.h"
#include "tools/editor/xembed_socket.h"
#include "tools/editor/xtest_input.h"
#include "tools/editor/xvfb_server.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/vst_module.h"
#include "tools/vsthost/utf16_text.h"

#include "editor/ui_parameters.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#ifndef VANTLE_EDITOR_DEFAULT_MODULE
#error "VANTLE_EDITOR_DEFAULT_MODULE must name the built Vantle.so"
#endif

using namespace Vantle::EditorHost;
using Steinberg::IPtr;
using Steinberg::kPlatformTypeX11EmbedWindowID;
using Steinberg::kResultTrue;

namespace
{

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int)
{
    interrupted = 1;
}

int fail(const std::string& message, int code = 1)
{
    std::cerr << "vantle-editor: " << message << '\n';
    return code;
}

std::optional<std::vector<PointerAction>> readScript(const std::string& path, std::string& error)
{
    std::ifstream file(path);
    if (!file)
    {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    auto actions = parsePointerScript(text.str(), error);
    if (!actions) error = path + ": " + error;
    return actions;
}

// The plug-in side: the module, its instance and the view its controller made; released in
// reverse, the view first.
struct PluginSide
{
    std::unique_ptr<Vantle::Host::VstModule> module;
    std::unique_ptr<Vantle::Host::PluginInstance> instance;
    IPtr<PrintingComponentHandler> handler;
    IPtr<Steinberg::IPlugView> view;

    ~PluginSide()
    {
        view = nullptr;
        instance.reset();
        module.reset();
    }
};

bool openPlugin(const EditorOptions& options, PluginSide& side, std::string& error)
{
    const std::string path = options.plugin.empty() ? VANTLE_EDITOR_DEFAULT_MODULE : options.plugin;
    side.module = Vantle::Host::VstModule::load(path, error);
    if (!side.module) return false;
    side.instance = Vantle::Host::PluginInstance::create(*side.module, error);
    if (!side.instance) return false;
    side.handler = Steinberg::owned(new PrintingComponentHandler(std::cout));
    side.instance->controller().setComponentHandler(side.handler);
    side.view =
        Steinberg::owned(side.instance->controller().createView(Steinberg::Vst::ViewType::kEditor));
    if (!side.view)
    {
        error = "the plug-in's controller offers no editor view (createView(\"editor\") "
                "answered null)";
        return false;
    }
    return true;
}

// Zooms an open editor to a percentage; false, with the fault in error, when it cannot.
using Zoom = std::function<bool(int percent, std::string& error)>;

Zoom zoomByContentScale(Steinberg::IPlugView& view)
{
    return [&view](int percent, std::string& error)
    {
        Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling(&view);
        if (scaling &&
            scaling->setContentScaleFactor(static_cast<float>(percent) / 100.f) == kResultTrue)
            return true;
        error = "the view does not zoom";
        return false;
    };
}

// The SCALING menu's step of that text, set on the controller as the menu sets it.
Zoom zoomByScalingMenu(Steinberg::Vst::IEditController& controller)
{
    return [&controller](int percent, std::string& error)
    {
        Steinberg::Vst::String128 text{};
        Vantle::VstHost::toString128(std::to_string(percent) + "%", text);
        Steinberg::Vst::ParamValue normalized = 0.;
        if (controller.getParamValueByString(Vantle::kZoomFactorTag, text, normalized) !=
                kResultTrue ||
            controller.setParamNormalized(Vantle::kZoomFactorTag, normalized) != kResultTrue)
        {
            error = "the editor's SCALING menu has no step of " + std::to_string(percent) + "%";
            return false;
        }
        return true;
    };
}

int show(const EditorOptions& options, Steinberg::IPlugView& view, const Zoom& zoom,
         const std::optional<std::vector<PointerAction>>& script)
{
    if (view.isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return fail("the view does not embed into X11 windows");
    Steinberg::ViewRect size;
    view.getSize(&size);
    std::string error;
    auto window =
        HostWindow::create(std::max(1, size.getWidth()), std::max(1, size.getHeight()), error);
    if (!window) return fail(error);

    auto runLoop = Steinberg::owned(new HostRunLoop);
    auto plugFrame = Steinberg::owned(new HostPlugFrame(
        *runLoop,
        [&](int32_t width, int32_t height)
        {
            std::cout << "resizeView " << width << " x " << height << '\n';
            window->resize(width, height);
        },
        options.strictHost ? HostPlugFrame::Policy::kCompareWithGetSize
                           : HostPlugFrame::Policy::kResizeThenOnSize));
    std::unique_ptr<XEmbedSocket> socket;
    if (options.strictHost) socket = std::make_unique<XEmbedSocket>(*window);
    view.setFrame(plugFrame);
    if (view.attached(window->viewParent(), kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        view.setFrame(nullptr);
        return fail("the view refused to attach to the window");
    }
    if (socket && !socket->embed(error))
    {
        view.removed();
        view.setFrame(nullptr);
        return fail(error);
    }
    runLoop->runFor(50);

    int result = 0;
    if (options.zoomPercent)
    {
        if (!zoom(*options.zoomPercent, error)) result = fail(error);
        runLoop->runFor(50);
    }
    if (script && result == 0)
    {
        XTestInput pointer(*window, *runLoop);
        if (pointer.isAvailable(error))
            pointer.play(*script);
        else
            result = fail(error);
    }
    // A window that would not zoom or be driven is not kept open.
    if (result == 0 && options.seconds > 0)
        runLoop->runFor(options.seconds * 1000);
    else if (result == 0 && options.seconds < 0 && !script && options.screenshot.empty())
    {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        runLoop->runUntil([] { return interrupted != 0; }, 24 * 3600 * 1000);
    }
    if (!options.screenshot.empty() && result == 0)
    {
        runLoop->runFor(50);
        if (window->saveScreenshot(options.screenshot, error))
        {
            const auto shot = window->size(window->id());
            std::cout << "screenshot " << options.screenshot << ' ' << shot->width << " x "
                      << shot->height << '\n';
        }
        else
            result = fail(error);
    }
    view.removed();
    view.setFrame(nullptr);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto options = parseEditorOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return fail(error + "\n" + kEditorUsage, 2);
    if (options->help)
    {
        std::cout << kEditorUsage;
        return 0;
    }
    std::optional<std::vector<PointerAction>> script;
    if (!options->script.empty())
    {
        script = readScript(options->script, error);
        if (!script) return fail(error, 2);
    }

    std::unique_ptr<XvfbServer> xvfb;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
    {
        xvfb = XvfbServer::start(error);
        if (!xvfb) return fail(error);
        std::cout << "started Xvfb on " << xvfb->display() << '\n';
    }

    if (options->testView)
    {
        auto view = makeTestView();
        return show(*options, *view, zoomByContentScale(*view), script);
    }
    PluginSide plugin;
    if (!openPlugin(*options, plugin, error)) return fail(error);
    return show(*options, *plugin.view, zoomByScalingMenu(plugin.instance->controller()), script);
}
