// libFuzzer entry: any text as a UI description. Parsing must answer true or
// false, and building every template must give a view tree or null, without
// crashing, hanging or leaking, also once the tree is attached to a frame
// (which builds the view switch pages), its controls are moved (which switches
// them) and it is painted.

#include "gui/lib/controls/control.h"
#include "gui/lib/frame.h"
#include "gui/platform/platform_factory.h"
#include "gui/platform/offscreen_render.h"
#include "gui/uidescription/uidescription.h"
#include "gui/uidescription/uidescription_log.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace
{

// Every control of the tree, collected first: moving one may rebuild pages.
void collectControls(VSTGUI::CView& view, std::vector<VSTGUI::CControl*>& controls)
{
    if (auto* control = dynamic_cast<VSTGUI::CControl*>(&view)) controls.push_back(control);
    if (auto* container = view.asViewContainer())
        for (uint32_t i = 0; i < container->getNbViews(); ++i)
            collectControls(*container->getView(i), controls);
}

// Replaced pages wait for the next clock tick to be deleted, so every control
// collected before stays valid while the loop moves them. A few controls are
// enough to switch pages; each move may rebuild several.
void moveControls(VSTGUI::CFrame& frame, float normalized)
{
    constexpr size_t kMaxMoved = 16;
    std::vector<VSTGUI::CControl*> controls;
    collectControls(frame, controls);
    if (controls.size() > kMaxMoved) controls.resize(kMaxMoved);
    for (auto* control : controls)
        control->setValueNormalized(normalized);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace VSTGUI;
    static const bool quiet = []
    {
        setUIDescriptionLogger([](std::string_view) {});
        return true;
    }();
    (void)quiet;

    auto description = std::make_shared<UIDescription>("fuzz.uidesc");
    if (!description->parseText(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    for (const auto& name : description->getTemplateNames())
    {
        CView* view = description->createView(name.c_str(), nullptr);
        if (!view) continue;
        // A small frame bounds the painting, whatever sizes the text asks for.
        CFrame frame(CRect(0, 0, 64, 64));
        frame.addView(view);
        moveControls(frame, 1.f);
        getPlatformFactory().getTimerQueue().advance(200);
        moveControls(frame, 0.f);
        renderOffscreen(frame);
    }
    return 0;
}
