#pragma once

// The product's editor as the editor-side controller creates it, opened offscreen with its
// description and bitmaps read from the module's resources, at a zoom, on one display page.

#include "tests/editor/editor_controller_rig.h"

#include "gui/plugin-bindings/vst3_editor.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace VSTGUI
{
class IOffscreenSurface;
}

namespace Vantle::Test
{

// The pages the display tab selects, in its order.
inline constexpr std::array<const char*, 4> kDisplayPages = {"modulation", "stepseq", "effects",
                                                             "global"};

class ProductEditor
{
public:
    ProductEditor(double zoom, int displayPage);
    ~ProductEditor();
    ProductEditor(const ProductEditor&) = delete;
    ProductEditor& operator=(const ProductEditor&) = delete;

    // Null when the editor did not open.
    VSTGUI::CFrame* frame() const { return editor ? editor->getFrame() : nullptr; }
    const VSTGUI::IUIDescription* description() const { return editor->getUIDescription(); }
    // The display tab's page as the frame's tab switch shows it.
    int shownPage() const;
    std::unique_ptr<VSTGUI::IOffscreenSurface> render() const;

private:
    EditorControllerRig rig;
    Steinberg::IPtr<VSTGUI::VST3Editor> editor;
};

// Visits view and every view under it, parents first.
void forEachView(VSTGUI::CView* view, const std::function<void(VSTGUI::CView*)>& visit);

// "modulation_100", "global_200": the name a render of the page at the zoom is kept under.
std::string renderName(int displayPage, double zoom);

} // namespace Vantle::Test
