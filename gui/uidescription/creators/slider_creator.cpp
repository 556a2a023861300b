/*
 * Maps description attributes onto sliders and registers the slider creator under the base name
 * CControl. The orientation bits are built up in a local copy of the style and written once. The
 * draw-style bits, interaction mode, colours, frame and handle bitmap follow, each only when its
 * attribute is present and valid.
 */
#include "gui/lib/bitmap.h"
#include "gui/lib/controls/slider.h"
#include "gui/uidescription/creators/creator_support.h"
#include "gui/uidescription/creators/standard_view_creators.h"
#include "gui/uidescription/ui_view_factory.h"

#include <memory>
#include <string_view>

namespace VSTGUI
{
namespace
{

constexpr StyleFlag kDrawStyleFlags[] = {
    {"draw-frame", CSlider::kDrawFrame},
    {"draw-back", CSlider::kDrawBack},
    {"draw-value", CSlider::kDrawValue},
    {"draw-value-from-center", CSlider::kDrawValueFromCenter},
    {"draw-value-inverted", CSlider::kDrawInverted},
};

void applySlider(CSlider& slider, const UIAttributes& a, const IUIDescription* d)
{
    int32_t style = slider.getStyle();
    if (const auto* v = a.getAttributeValue("orientation"))
    {
        // "vertical" clears the horizontal, left and right bits and adds kVertical with kBottom;
        // "horizontal" does the mirror image; any other text changes nothing.
        if (*v == "vertical")
            style = (style & ~(CSlider::kHorizontal | CSlider::kLeft | CSlider::kRight)) |
                    CSlider::kVertical | CSlider::kBottom;
        else if (*v == "horizontal")
            style = (style & ~(CSlider::kVertical | CSlider::kTop | CSlider::kBottom)) |
                    CSlider::kHorizontal | CSlider::kLeft;
    }
    if (auto reverse = a.getBooleanAttribute("reverse-orientation"))
    {
        // Runs after orientation, so it sees the axis just chosen; without kVertical the slider
        // counts as horizontal. All four direction bits are cleared and then one is set:
        // horizontal with reverse true ends with kRight, and vertical with false ends with
        // kBottom.
        const bool vertical = style & CSlider::kVertical;
        style &= ~(CSlider::kLeft | CSlider::kRight | CSlider::kTop | CSlider::kBottom);
        if (vertical)
            style |= *reverse ? CSlider::kTop : CSlider::kBottom;
        else
            style |= *reverse ? CSlider::kRight : CSlider::kLeft;
    }
    slider.setStyle(style);

    slider.setDrawStyle(applyStyleFlags(a, slider.getDrawStyle(), kDrawStyleFlags));

    if (const auto* v = a.getAttributeValue("mode"))
    {
        // Modes match the exact lower-case text; an unknown mode keeps the current one.
        if (*v == "touch")
            slider.setSliderMode(CSlider::Mode::kTouchMode);
        else if (*v == "relative touch")
            slider.setSliderMode(CSlider::Mode::kRelativeTouchMode);
        else if (*v == "free click")
            slider.setSliderMode(CSlider::Mode::kFreeClickMode);
    }
    if (auto v = floatAttribute(a, "zoom-factor")) slider.setZoomFactor(*v);
    if (auto color = colorAttribute(a, "back-color", d)) slider.setBackColor(*color);
    if (auto color = colorAttribute(a, "value-color", d)) slider.setValueColor(*color);
    if (auto color = colorAttribute(a, "frame-color", d)) slider.setFrameColor(*color);
    if (auto v = a.getDoubleAttribute("frame-width")) slider.setFrameWidth(*v);
    if (auto bitmap = bitmapAttribute(a, "handle-bitmap", d)) slider.setHandle(std::move(bitmap));
}

} // namespace

void registerSliderCreator(UIViewFactory& factory)
{
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CSlider>>(
        "CSlider", "CControl",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new CSlider({}); },
        applySlider));
}

} // namespace VSTGUI
