/*
 * Builds the benchmark's editor-like scene in code. makeDemoScene creates a 960 x 600 frame, draws
 * a noise background and a 101-frame knob film strip offscreen, then fills a row-column view with
 * ten panels. Each panel holds a translucent plate, a header label, a grid of knob groups and a
 * SYNC button. Each knob group stacks a vector corona knob under a film-strip knob that share one
 * value, and all film-strip knobs share the one strip bitmap. The helpers push each control they
 * create onto scene.knobs and add the number of views they create to scene.viewCount. The count
 * therefore grows with the panel sizes.
 */
#include "demo_scene.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/controls/anim_knob.h"
#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/segment_button.h"
#include "gui/lib/controls/text_button.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/draw_context.h"
#include "gui/lib/gradient_view.h"
#include "gui/lib/row_column_view.h"
#include "gui/platform/platform_factory.h"

#include <cmath>
#include <numbers>
#include <string>

namespace VSTGUI::Bench
{
namespace
{

// The knobs' angle setters take radians, so degrees are multiplied by this; for example 270
// degrees becomes about 4.712.
constexpr float kDeg = std::numbers::pi_v<float> / 180.f;
constexpr CColor kCoronaOn{0xff, 0xa5, 0x55, 0xff};
constexpr CColor kCoronaOff{0x6f, 0x6f, 0x6f, 0xff};
constexpr CColor kLabel{0xa3, 0xa3, 0xa3, 0xff};

// Encodes the surface to PNG and decodes the bytes into a CBitmap, so the result is an ordinary
// bitmap built from bytes rather than a view of the surface.
SharedPointer<CBitmap> toBitmap(IOffscreenSurface& surface)
{
    const auto png = surface.encodePng();
    return CBitmap::fromPng(png.data(), png.size());
}

// 101 frames of 48 x 48: a grey disc with a pointer from seven to five o'clock.
SharedPointer<CBitmap> makeKnobStrip()
{
    // Each frame is one 48 px cell and the cells are stacked down a single column at scale 1. This
    // layout matches setHeightOfOneImage(48) and setNumSubPixmaps(101) in knobGroup.
    auto surface = getPlatformFactory().createOffscreen(48, 48 * 101, 1.);
    CDrawContext& context = surface->getDrawContext();
    for (int i = 0; i < 101; ++i)
    {
        // The disc is inset 6 px inside its cell, so frame i spans y 6+48i to 42+48i; frame 2, for
        // example, covers y 102 to 138.
        const CRect cell(6, 6 + 48 * i, 42, 42 + 48 * i);
        context.setFillColor(CColor(0x3a, 0x3a, 0x3a, 0xff));
        context.setFrameColor(CColor(0x10, 0x10, 0x10, 0xff));
        context.setLineWidth(2.);
        context.drawEllipse(cell, kDrawFilledAndStroked);
        // The angle sweeps from 135 to 405 degrees in steps of 2.7 degrees. Because y grows
        // downward, frame 0 points to lower left, frame 50 (270 degrees) points straight up, and
        // frame 100 (405, the same as 45) points to lower right.
        const double angle = (135. + 270. * i / 100.) * std::numbers::pi / 180.;
        const CPoint c = cell.getCenter();
        context.setFrameColor(CColor(0xd0, 0xd0, 0xd0, 0xff));
        // The pointer runs from radius 6 to radius 16 around the disc centre.
        context.drawLine({c.x + std::cos(angle) * 6., c.y + std::sin(angle) * 6.},
                         {c.x + std::cos(angle) * 16., c.y + std::sin(angle) * 16.});
    }
    return toBitmap(*surface);
}

SharedPointer<CBitmap> makeNoise()
{
    auto surface = getPlatformFactory().createOffscreen(960, 600, 1.);
    CDrawContext& context = surface->getDrawContext();
    context.setDrawAntialiased(false);
    // The seed is fixed, so every scene gets the same texture.
    uint32_t seed = 1;
    // The tiles are 4 x 4 px, which makes 240 x 150 = 36000 filled rectangles.
    for (int y = 0; y < 600; y += 4)
        for (int x = 0; x < 960; x += 4)
        {
            // This is a linear congruential step that wraps modulo 2^32 through unsigned
            // arithmetic. Its top bit picks one of two near-equal greys.
            seed = seed * 1664525u + 1013904223u;
            context.setFillColor((seed >> 31) ? CColor(0x22, 0x22, 0x22)
                                              : CColor(0x20, 0x20, 0x20));
            context.drawRect(CRect(x, y, x + 4, y + 4), kDrawFilled);
        }
    return toBitmap(*surface);
}

// Builds one 64 x 64 group: a label along the bottom 16 px, and an inner container with the corona
// knob and, drawn over it, the film-strip knob, both set to value. The corona knob is pushed onto
// scene.knobs before the film-strip knob.
CView* knobGroup(DemoScene& scene, const CPoint& origin, const std::string& title,
                 const SharedPointer<CBitmap>& strip, float value)
{
    auto* group = new CViewContainer(CRect(origin, CPoint(64, 64)));
    group->setTransparency(true);
    auto* label = new CTextLabel(CRect(0, 48, 64, 64), title);
    label->setTransparency(true);
    label->setFont(makeOwned<CFontDesc>("Arial", 10., kBoldFace));
    label->setFontColor(kLabel);
    group->addView(label);
    auto* control = new CViewContainer(CRect(0, 4, 64, 57));
    control->setTransparency(true);
    auto* corona = new CKnob(CRect(8, 0, 56, 48));
    corona->setStartAngle(135.f * kDeg);
    corona->setRangeAngle(270.f * kDeg);
    corona->setCoronaInset(3.);
    corona->setInsetValue(3.);
    corona->setHandleLineWidth(3.);
    corona->setCoronaColor(kCoronaOn);
    corona->setColorShadowHandle(kCoronaOff);
    corona->setDrawStyle(CKnob::kCoronaDrawing | CKnob::kCoronaOutline | CKnob::kSkipHandleDrawing);
    corona->setValue(value);
    control->addView(corona);
    // The film-strip knob sits 5 px lower than the corona knob and has tag 1 and no listener.
    auto* anim = new CAnimKnob(CRect(8, 5, 56, 53), nullptr, 1, strip);
    anim->setNumSubPixmaps(101);
    anim->setHeightOfOneImage(48.);
    anim->setValue(value);
    control->addView(anim);
    group->addView(control);
    scene.knobs.push_back(corona);
    scene.knobs.push_back(anim);
    // The five views are the group, the label, the inner container and the two knobs.
    scene.viewCount += 5;
    return group;
}

CView* panel(DemoScene& scene, const CRect& area, const std::string& title,
             const SharedPointer<CBitmap>& strip, int seed)
{
    auto* unit = new CViewContainer(area);
    unit->setTransparency(true);
    // The plate is inset 2 px on every side. Its gradient has equal start and end colours, so it
    // is a flat fill with alpha 0x2c.
    auto* plate = new CGradientView(CRect(2, 2, area.getWidth() - 2, area.getHeight() - 2));
    plate->setGradient(
        CGradient::create(0., 1., CColor(0xb8, 0xb8, 0xb8, 0x2c), CColor(0xb8, 0xb8, 0xb8, 0x2c)));
    plate->setRoundRectRadius(8.);
    unit->addView(plate);
    auto* header = new CTextLabel(CRect(16, 8, 112, 32), title);
    header->setBackColor(CColor(0x21, 0x21, 0x21, 0xff));
    header->setStyle(CParamDisplay::kRoundRectStyle | CParamDisplay::kNoFrame);
    header->setRoundRectRadius(4.);
    header->setFont(makeOwned<CFontDesc>("Arial", 14., kBoldFace));
    header->setFontColor(kLabel);
    unit->addView(header);
    scene.viewCount += 3;
    int n = 0;
    // Rows start at y 40 and columns at x 16, and a group is placed only if it fits, with 8 px
    // kept free on the right. OSC1 (224 x 176) gets rows at 40 and 104 and columns at 16, 80 and
    // 144, so six groups. n keeps counting across rows, giving the labels KNOB 0 to KNOB 5 and
    // values (seed*7 + n*13) % 100 / 99, which is 7/99 for seed 1, n 0.
    for (CCoord y = 40; y + 64 <= area.getHeight(); y += 64)
        for (CCoord x = 16; x + 64 <= area.getWidth() - 8; x += 64, ++n)
            unit->addView(knobGroup(scene, {x, y}, "KNOB " + std::to_string(n), strip,
                                    static_cast<float>((seed * 7 + n * 13) % 100) / 99.f));
    // The button is 40 px wide and ends 16 px from the panel's right edge; its tag is 2.
    auto* sync = new CTextButton(CRect(area.getWidth() - 56, 12, area.getWidth() - 16, 32), nullptr,
                                 2, "SYNC", CTextButton::kOnOffStyle);
    sync->setGradient(
        CGradient::create(0., 1., CColor(0x29, 0x29, 0x29), CColor(0x29, 0x29, 0x29)));
    sync->setGradientHighlighted(
        CGradient::create(0., 1., CColor(0x4b, 0x35, 0x35), CColor(0x4b, 0x35, 0x35)));
    sync->setFont(makeOwned<CFontDesc>("Arial", 9., kBoldFace));
    sync->setTextColor(kCoronaOff);
    sync->setTextColorHighlighted(kCoronaOn);
    sync->setFrameWidth(2.);
    sync->setRoundRadius(2.);
    // Odd seeds start the button on and even seeds start it off.
    sync->setValue(static_cast<float>(seed % 2));
    unit->addView(sync);
    ++scene.viewCount;
    return unit;
}

} // namespace

DemoScene makeDemoScene()
{
    DemoScene scene;
    scene.frame = std::make_unique<CFrame>(CRect(0, 0, 960, 600));
    CFrame& frame = *scene.frame;
    frame.setBackground(makeNoise());
    const auto strip = makeKnobStrip();

    auto* header = new CGradientView(CRect(0, 0, 960, 48));
    header->setGradient(
        CGradient::create(0., 1., CColor(0x1c, 0x1c, 0x1c), CColor(0x1c, 0x1c, 0x1c)));
    header->setRoundRectRadius(0.);
    frame.addView(header);
    auto* zoom = new COptionMenu(CRect(740, 12, 804, 36), nullptr, -5);
    for (const char* label : {"100%", "125%", "150%", "175%", "200%"})
        zoom->addEntry(label);
    zoom->setBackColor(CColor(0x12, 0x12, 0x12));
    zoom->setFontColor(kLabel);
    zoom->setStyle(CParamDisplay::kRoundRectStyle | COptionMenu::kCheckStyle);
    frame.addView(zoom);
    scene.viewCount += 2;

    // The content area starts below the 48 px header and is 864 px wide, matching the 864 x 464
    // units container.
    auto* content = new CRowColumnView(CRect(48, 48, 912, 600), CRowColumnView::kRowStyle);
    auto* units = new CViewContainer(CRect(0, 0, 864, 464));
    units->setTransparency(true);
    // CRect takes left, top, right, bottom, so OSC2, for example, is 352 x 176.
    const struct
    {
        CRect area;
        const char* title;
    } panels[] = {
        {CRect(0, 0, 224, 176), "OSC1"},         {CRect(0, 176, 352, 352), "OSC2"},
        {CRect(640, 0, 864, 176), "LFOS"},       {CRect(224, 0, 640, 240), "DISPLAY"},
        {CRect(0, 352, 128, 464), "NOISE"},      {CRect(640, 176, 864, 352), "FILTER"},
        {CRect(352, 240, 640, 352), "FILT ENV"}, {CRect(352, 352, 640, 464), "AMP ENV"},
        {CRect(640, 352, 864, 464), "AMP"},      {CRect(128, 352, 352, 464), "MIXER"},
    };
    // The seed is pre-incremented, so the panels get seeds 1 to 10 and OSC1 gets 1.
    int seed = 0;
    for (const auto& p : panels)
        units->addView(panel(scene, p.area, p.title, strip, ++seed));
    // The tab bar covers the top of the DISPLAY area. Because it is added after the panels, it is
    // drawn over them.
    auto* tabs = new CSegmentButton(CRect(224, 0, 640, 44));
    for (const char* name : {"MODULATION", "STEP SEQ", "EFFECTS", "GLOBAL"})
        tabs->addSegment({name});
    tabs->setFont(makeOwned<CFontDesc>("Arial", 14., kBoldFace));
    tabs->setTextColor(CColor(0x70, 0x70, 0x70));
    tabs->setTextColorHighlighted(kLabel);
    tabs->setFrameColor(kTransparentCColor);
    units->addView(tabs);
    content->addView(units);
    frame.addView(content);
    // The three views are content, units and tabs; the frame itself is not counted.
    scene.viewCount += 3;
    return scene;
}

} // namespace VSTGUI::Bench
