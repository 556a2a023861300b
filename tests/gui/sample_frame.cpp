/*
 * Builds the shared sample frame: a fixed 240 x 160 layout of views that each draw through a
 * different primitive. Two variants, one without the knob and one with the emblem shifted, serve
 * as deliberate defects for the comparison test. Text areas are recorded in view units as the
 * title and button are added, so callers scale them by the zoom. The zoom is set only after every
 * view has been added.
 */
#include "sample_frame.h"

#include "gui/lib/bitmap.h"
#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/slider.h"
#include "gui/lib/controls/text_button.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/draw_context.h"
#include "gui/lib/gradient.h"
#include "gui/lib/gradient_view.h"
#include "gui/platform/platform_factory.h"

#include <numbers>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

constexpr float kDeg = std::numbers::pi_v<float> / 180.f;

// Four coloured quadrants under a white ring, drawn and encoded by the platform,
// so the bitmap goes through its PNG encoder and decoder too.
SharedPointer<CBitmap> makeEmblem()
{
    auto surface = getPlatformFactory().createOffscreen(40, 40, 1.);
    CDrawContext& context = surface->getDrawContext();
    const CColor quadrants[] = {{0xd0, 0x40, 0x40, 0xff},
                                {0x40, 0xd0, 0x40, 0xff},
                                {0x40, 0x40, 0xd0, 0xff},
                                {0xd0, 0xd0, 0x40, 0xff}};
    // i % 2 picks the column and i / 2 the row: 0 top left, 1 top right, 2 bottom left, 3 bottom
    // right.
    for (int i = 0; i < 4; ++i)
    {
        context.setFillColor(quadrants[i]);
        const CCoord x = (i % 2) * 20.;
        const CCoord y = (i / 2) * 20.;
        context.drawRect(CRect(x, y, x + 20., y + 20.), kDrawFilled);
    }
    context.setFrameColor(kWhiteCColor);
    context.setLineWidth(3.);
    // A ring 28 units across centred in the 40 x 40 picture, drawn over the quadrant borders.
    context.drawEllipse(CRect(6, 6, 34, 34));
    const auto png = surface->encodePng();
    return CBitmap::fromPng(png.data(), png.size());
}

} // namespace

SampleFrame makeSampleFrame(double zoom, SampleVariant variant)
{
    SampleFrame sample;
    sample.frame = std::make_unique<CFrame>(CRect(0, 0, 240, 160));
    CFrame& frame = *sample.frame;
    frame.setBackgroundColor(CColor(0x20, 0x20, 0x24, 0xff));

    auto* plate = new CGradientView(CRect(0, 0, 240, 40));
    plate->setGradient(
        CGradient::create(0., 1., CColor(0x50, 0x58, 0x70, 0xff), CColor(0x18, 0x1c, 0x28, 0xff)));
    plate->setGradientAngle(90.);
    plate->setRoundRectRadius(6.);
    frame.addView(plate);

    const CRect titleArea(10, 8, 130, 32);
    auto* title = new CTextLabel(titleArea, "VANTLE");
    title->setTransparency(true);
    title->setFontColor(kWhiteCColor);
    title->setFont(makeOwned<CFontDesc>("Arial", 16., kBoldFace));
    frame.addView(title);
    // Pushed first, so the comparison test's masks.front() is the title.
    sample.textAreas.push_back(titleArea);

    // WithoutKnob leaves a 60 x 60 area of background where the knob's arcs would be.
    if (variant != SampleVariant::WithoutKnob)
    {
        auto* knob = new CKnob(CRect(20, 50, 80, 110));
        knob->setStartAngle(135.f * kDeg);
        knob->setRangeAngle(270.f * kDeg);
        knob->setHandleLineWidth(8.);
        knob->setCoronaColor(CColor(0xff, 0xa5, 0x55, 0xff));
        knob->setColorHandle(kWhiteCColor);
        knob->setDrawStyle(CKnob::kCoronaDrawing | CKnob::kHandleCircleDrawing);
        knob->setValue(0.6f);
        frame.addView(knob);
    }

    auto* slider = new CSlider(CRect(100, 60, 220, 76));
    slider->setDrawStyle(CSlider::kDrawFrame | CSlider::kDrawBack | CSlider::kDrawValue);
    slider->setBackColor(CColor(0x30, 0x30, 0x38, 0xff));
    slider->setValueColor(CColor(0x55, 0xa5, 0xff, 0xff));
    slider->setFrameColor(CColor(0x90, 0x90, 0x98, 0xff));
    slider->setValue(0.35f);
    frame.addView(slider);

    // A 4-unit shift, which is 8 pixels at zoom 2.
    const CCoord shift = variant == SampleVariant::EmblemMoved ? 4. : 0.;
    auto* emblem = new CView(CRect(100 + shift, 90 + shift, 140 + shift, 130 + shift));
    emblem->setBackground(makeEmblem());
    frame.addView(emblem);

    const CRect buttonArea(160, 90, 220, 114);
    auto* button = new CTextButton(buttonArea, nullptr, -1, "LFO");
    button->setTextColor(kWhiteCColor);
    button->setGradient(
        CGradient::create(0., 1., CColor(0x70, 0x70, 0x78, 0xff), CColor(0x40, 0x40, 0x48, 0xff)));
    frame.addView(button);
    sample.textAreas.push_back(buttonArea);

    // Half-alpha white over the frame background, so a wrong alpha changes a whole 80 x 25 patch.
    auto* faded = new CViewContainer(CRect(150, 125, 230, 150));
    faded->setBackgroundColor(CColor(0xff, 0xff, 0xff, 0xff));
    faded->setAlphaValue(0.5f);
    frame.addView(faded);

    // Applied after all views are added, so every view is placed in 240 x 160 units and only
    // scaled when drawn.
    frame.setZoom(zoom);
    return sample;
}

} // namespace Vantle::Test
