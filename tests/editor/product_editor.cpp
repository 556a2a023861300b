/*
 * Builds the product editor through the rig's editor-side controller, with the editor resources
 * registered for the object's lifetime. It opens the editor, applies a zoom and selects a display
 * page. Helpers report the page the tab switch shows, render the frame offscreen and name the
 * stored renders.
 */
#include "tests/editor/product_editor.h"

#include "editor/editor_resources.h"
#include "editor/ui_parameters.h"

#include "gui/lib/controls/segment_button.h"
#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"
#include "gui/platform/platform_factory.h"

#include <cmath>

using namespace VSTGUI;

namespace Vantle::Test
{
ProductEditor::ProductEditor(double zoom, int displayPage)
{
    registerEditorResources();
    // The view is adopted with owned. If it is not a VST3Editor or fails to open, editor stays
    // null, which frame() then reports.
    editor = Steinberg::owned(dynamic_cast<VST3Editor*>(rig.controller->createView("editor")));
    if (!editor || !editor->open())
    {
        editor = nullptr;
        return;
    }
    editor->setZoomFactor(zoom);
    Steinberg::Vst::Parameter* tab = rig.controller->getParameterObject(kDisplayTabTag);
    tab->setNormalized(tab->toNormalized(displayPage));
    // The bound controls hear of the change on the editor's next idle turn.
    getPlatformFactory().getTimerQueue().advance(4 * VST3Editor::kIdleRateMs);
}

ProductEditor::~ProductEditor()
{
    // Closed only if it opened; the resources are unregistered after the editor is released.
    if (editor) editor->close();
    editor = nullptr;
    unregisterEditorResources();
}

int ProductEditor::shownPage() const
{
    int page = -1;
    if (CFrame* root = frame())
        forEachView(root,
                    [&](CView* view)
                    {
                        // If several segment buttons carry the display tab tag, the last one
                        // visited wins; page stays -1 when none is found.
                        if (auto* tabs = dynamic_cast<CSegmentButton*>(view);
                            tabs && tabs->getTag() == static_cast<int32_t>(kDisplayTabTag))
                            page = static_cast<int>(tabs->getSelectedSegment());
                    });
    return page;
}

std::unique_ptr<IOffscreenSurface> ProductEditor::render() const
{
    // Needs an opened editor, because frame() is null otherwise.
    return renderOffscreen(*frame());
}

void forEachView(CView* view, const std::function<void(CView*)>& visit)
{
    visit(view);
    if (auto* container = view->asViewContainer())
        container->forEachChild([&](CView* child) { forEachView(child, visit); });
}

std::string renderName(int displayPage, double zoom)
{
    // Page 1 at zoom 1.25 gives "stepseq_125", since the zoom is rounded to whole percent;
    // displayPage must index kDisplayPages, 0 to 3.
    return std::string(kDisplayPages[displayPage]) + "_" +
           std::to_string(static_cast<int>(std::lround(zoom * 100.)));
}

} // namespace Vantle::Test
