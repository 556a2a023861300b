/*
 * Maps description attributes onto drawn knobs and bitmap-strip knobs and registers a creator for
 * each under the base name CControl. Both apply functions start with applyKnobBase for the angle,
 * inset and zoom attributes the classes share, then handle their own. An absent or unparsable
 * attribute leaves the knob's setting as it was.
 */
#include "gui/lib/controls/anim_knob.h"
#include "gui/lib/controls/knob.h"
#include "gui/uidescription/creators/creator_support.h"
#include "gui/uidescription/creators/standard_view_creators.h"
#include "gui/uidescription/ui_view_factory.h"

#include <memory>
#include <string_view>

namespace VSTGUI
{
namespace
{

void applyKnobBase(CKnobBase& knob, const UIAttributes& a)
{
    // Angles are written in degrees and stored in radians: angle-start 135 becomes about 2.356.
    if (auto v = angleAttribute(a, "angle-start")) knob.setStartAngle(*v);
    if (auto v = angleAttribute(a, "angle-range")) knob.setRangeAngle(*v);
    if (auto v = a.getDoubleAttribute("value-inset")) knob.setInsetValue(*v);
    if (auto v = floatAttribute(a, "zoom-factor")) knob.setZoomFactor(*v);
}

// Each entry pairs a boolean attribute with one draw-style bit; applyStyleFlags sets or clears
// only the bits whose attribute is present.
constexpr StyleFlag kKnobStyleFlags[] = {
    {"corona-drawing", CKnob::kCoronaDrawing},
    {"corona-from-center", CKnob::kCoronaFromCenter},
    {"corona-inverted", CKnob::kCoronaInverted},
    {"corona-dash-dot", CKnob::kCoronaLineDashDot},
    {"corona-outline", CKnob::kCoronaOutline},
    {"corona-line-cap-butt", CKnob::kCoronaLineCapButt},
    {"skip-handle-drawing", CKnob::kSkipHandleDrawing},
    {"circle-drawing", CKnob::kHandleCircleDrawing},
};

void applyKnob(CKnob& knob, const UIAttributes& a, const IUIDescription* d)
{
    applyKnobBase(knob, a);
    // The current draw style is the starting point, so bits not named in the table survive.
    knob.setDrawStyle(applyStyleFlags(a, knob.getDrawStyle(), kKnobStyleFlags));
    if (auto v = a.getDoubleAttribute("corona-inset")) knob.setCoronaInset(*v);
    if (auto v = a.getDoubleAttribute("handle-line-width")) knob.setHandleLineWidth(*v);
    if (auto v = a.getDoubleAttribute("corona-outline-width-add"))
        knob.setCoronaOutlineWidthAdd(*v);
    if (auto color = colorAttribute(a, "corona-color", d)) knob.setCoronaColor(*color);
    if (auto color = colorAttribute(a, "handle-shadow-color", d)) knob.setColorShadowHandle(*color);
    if (auto color = colorAttribute(a, "handle-color", d)) knob.setColorHandle(*color);
    if (auto bitmap = bitmapAttribute(a, "handle-bitmap", d)) knob.setHandleBitmap(bitmap);
}

void applyAnimKnob(CAnimKnob& knob, const UIAttributes& a, const IUIDescription*)
{
    applyKnobBase(knob, a);
    // Zero and negative counts are ignored and the previous value is kept; the height below
    // follows the same rule.
    if (auto v = a.getIntegerAttribute("sub-pixmaps"); v && *v > 0) knob.setNumSubPixmaps(*v);
    if (auto v = a.getDoubleAttribute("height-of-one-image"); v && *v > 0.)
        knob.setHeightOfOneImage(*v);
    if (auto v = a.getBooleanAttribute("inverse-bitmap")) knob.setInverseBitmap(*v);
    // Runs on every apply, even when none of the attributes above is present, with whatever
    // background the knob holds at this point.
    knob.autoComputeHeightOfOneImage(knob.getBackground().get());
}

} // namespace

void registerKnobCreators(UIViewFactory& factory)
{
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CKnob>>(
        "CKnob", "CControl",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new CKnob({}); },
        applyKnob));
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CAnimKnob>>(
        "CAnimKnob", "CControl",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new CAnimKnob({}); },
        applyAnimKnob));
}

} // namespace VSTGUI
