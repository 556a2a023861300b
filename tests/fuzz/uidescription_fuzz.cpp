// libFuzzer entry: any text as a UI description. Parsing must answer true or
// false, and building every template must give a view tree or null, without
// crashing, hanging or leaking, also once the tree is attached to a frame
// (which builds the view switch pages) and painted.

#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"
#include "gui/uidescription/uidescription.h"
#include "gui/uidescription/uidescription_log.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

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
        renderOffscreen(frame);
    }
    return 0;
}
