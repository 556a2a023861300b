/*
 * Maps description attributes onto plain views, containers, row/column containers and gradient
 * views and registers their creators. applyView reads the geometry, visibility, focus, opacity,
 * autosize, background and tooltip attributes, and each other function reads only its own class's
 * attributes. Absent or invalid attributes leave the view's existing settings untouched.
 */
#include "gui/lib/bitmap.h"
#include "gui/lib/gradient.h"
#include "gui/lib/gradient_view.h"
#include "gui/lib/row_column_view.h"
#include "gui/uidescription/attribute_parsers.h"
#include "gui/uidescription/creators/creator_support.h"
#include "gui/uidescription/creators/standard_view_creators.h"
#include "gui/uidescription/ui_view_factory.h"

#include <memory>

namespace VSTGUI
{
namespace
{

void applyView(CView& view, const UIAttributes& a, const IUIDescription* d)
{
    // The rectangle is rebuilt from the current view size, so giving only one of origin and size
    // keeps the other: a 100 by 50 view at (10, 20) given origin "0, 0" becomes (0, 0, 100, 50).
    if (a.hasAttribute("origin") || a.hasAttribute("size"))
        view.setViewSize(describedRect(a, view.getViewSize()));
    if (auto v = a.getBooleanAttribute("transparent")) view.setTransparency(*v);
    if (auto v = a.getBooleanAttribute("mouse-enabled")) view.setMouseEnabled(*v);
    if (auto v = a.getBooleanAttribute("visible")) view.setVisible(*v);
    if (auto v = a.getBooleanAttribute("wants-focus")) view.setWantsFocus(*v);
    // Opacity is read as a double and narrowed to float for the alpha value.
    if (auto v = floatAttribute(a, "opacity")) view.setAlphaValue(*v);
    if (const auto* v = a.getAttributeValue("autosize"))
        view.setAutosizeFlags(parseAutosizeFlags(*v));
    if (auto bitmap = bitmapAttribute(a, "bitmap", d)) view.setBackground(std::move(bitmap));
    // The tooltip is stored as a generic view attribute under the key "tooltip" rather than
    // through a dedicated setter.
    if (const auto* v = a.getAttributeValue("tooltip")) view.setAttribute("tooltip", *v);
}

void applyContainer(CViewContainer& view, const UIAttributes& a, const IUIDescription* d)
{
    if (auto color = colorAttribute(a, "background-color", d)) view.setBackgroundColor(*color);
}

void applyRowColumn(CRowColumnView& view, const UIAttributes& a, const IUIDescription*)
{
    // "true" selects row style and "false" column style; an absent attribute keeps the current
    // style.
    if (auto v = a.getBooleanAttribute("row-style"))
        view.setStyle(*v ? CRowColumnView::kRowStyle : CRowColumnView::kColumnStyle);
    if (auto v = a.getDoubleAttribute("spacing")) view.setSpacing(*v);
    if (auto v = a.getEdgesAttribute("margin")) view.setMargin(*v);
    if (auto v = a.getBooleanAttribute("hide-clipped-subviews")) view.setHideClippedSubviews(*v);
    if (const auto* v = a.getAttributeValue("equal-size-layout"))
    {
        // Only the four exact names are recognised; any other layout text leaves the layout style
        // unchanged.
        if (*v == "left-top")
            view.setLayoutStyle(CRowColumnView::kLeftTopEqualy);
        else if (*v == "right-bottom")
            view.setLayoutStyle(CRowColumnView::kRightBottomEqualy);
        else if (*v == "center")
            view.setLayoutStyle(CRowColumnView::kCenterEqualy);
        else if (*v == "stretch")
            view.setLayoutStyle(CRowColumnView::kStretchEqualy);
    }
}

void applyGradientView(CGradientView& view, const UIAttributes& a, const IUIDescription* d)
{
    // Each gradient-view property is set only when its attribute resolves; an unknown gradient
    // name leaves the current gradient.
    if (auto gradient = gradientAttribute(a, "gradient", d)) view.setGradient(std::move(gradient));
    if (auto v = a.getDoubleAttribute("gradient-angle")) view.setGradientAngle(*v);
    if (auto color = colorAttribute(a, "frame-color", d)) view.setFrameColor(*color);
    if (auto v = a.getDoubleAttribute("frame-width")) view.setFrameWidth(*v);
    if (auto v = a.getDoubleAttribute("round-rect-radius")) view.setRoundRectRadius(*v);
    if (auto v = a.getBooleanAttribute("draw-antialiased")) view.setDrawAntialiased(*v);
}

} // namespace

void registerViewCreators(UIViewFactory& factory)
{
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CView>>(
        "CView", "", [](const UIAttributes&, const IUIDescription*) { return new CView({}); },
        applyView));
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CViewContainer>>(
        "CViewContainer", "CView",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new CViewContainer({}); },
        applyContainer));
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CRowColumnView>>(
        "CRowColumnView", "CViewContainer",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new CRowColumnView({}); },
        applyRowColumn));
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CGradientView>>(
        "CGradientView", "CView",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new CGradientView({}); },
        applyGradientView));
}

} // namespace VSTGUI
