/*
 * Drives the text, segment and on-off buttons through CFrame's platform mouse calls, and records
 * what their listener is told and their final values. It also checks the text a param display
 * produces and the bar rectangle a slider draws.
 */
#include "recording_listener.h"

#include "gui/lib/controls/on_off_button.h"
#include "gui/lib/controls/param_display.h"
#include "gui/lib/controls/segment_button.h"
#include "gui/lib/controls/slider.h"
#include "gui/lib/controls/text_button.h"
#include "gui/lib/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

using Events = std::vector<std::string>;

TEST(CTextButtonClick, KickReportsPressAndReleaseOnOffToggles)
{
    struct Case
    {
        const char* name;
        CTextButton::Style style;
        float before;
        CCoord releaseX;
        Events events;
        std::vector<float> values;
        float after;
    };
    // A kick button reports 1 then 0 and ends at 0. An on-off button reports only the toggled
    // value. Releasing at x 90, outside the button's 10..50 span, ends the edit without reporting
    // a value.
    const Case cases[] = {
        {"kick",
         CTextButton::kKickStyle,
         0.f,
         20,
         {"begin", "value", "value", "end"},
         {1.f, 0.f},
         0.f},
        {"on", CTextButton::kOnOffStyle, 0.f, 20, {"begin", "value", "end"}, {1.f}, 1.f},
        {"off", CTextButton::kOnOffStyle, 1.f, 20, {"begin", "value", "end"}, {0.f}, 0.f},
        {"released_outside", CTextButton::kOnOffStyle, 0.f, 90, {"begin", "end"}, {}, 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingListener listener;
        CFrame frame(CRect(0, 0, 100, 100));
        auto* button = new CTextButton(CRect(10, 10, 50, 30), &listener, 4, "SYNC", c.style);
        button->setValue(c.before);
        frame.addView(button);
        frame.platformOnMouseDown({20, 20}, kLButton);
        // A button that starts at 1 is accepted whether or not it is highlighted during the press.
        EXPECT_TRUE(button->isHighlighted() || c.before == 1.f) << "lit while pressed";
        frame.platformOnMouseMoved({c.releaseX, 20}, kLButton);
        frame.platformOnMouseUp({c.releaseX, 20}, kLButton);
        EXPECT_EQ(listener.events, c.events);
        EXPECT_EQ(listener.values, c.values);
        EXPECT_EQ(button->getValue(), c.after);
    }
}

TEST(CSegmentButtonClick, SegmentIndexSpreadsOverTheValueRange)
{
    RecordingListener listener;
    CFrame frame(CRect(0, 0, 500, 100));
    auto* tabs = new CSegmentButton(CRect(0, 0, 416, 44), &listener, -3);
    for (const char* name : {"MODULATION", "STEP SEQ", "EFFECTS", "GLOBAL"})
        tabs->addSegment({name});
    tabs->setMax(3.f);
    frame.addView(tabs);
    // 416 / 4 = 104, so x 260 falls in 208..312, the segment at index 2.
    frame.platformOnMouseDown({260, 20}, kLButton); // third of four 104-wide segments
    EXPECT_EQ(tabs->getSelectedSegment(), 2u);
    EXPECT_EQ(tabs->getValue(), 2.f);
    // With max set to 3, segment 2 normalises to 2 / 3.
    EXPECT_FLOAT_EQ(tabs->getValueNormalized(), 2.f / 3.f);
    // Normalised 1 selects segment 3. The listener still holds only the click's three events, so
    // setting the value directly reports nothing.
    tabs->setValueNormalized(1.f);
    EXPECT_EQ(tabs->getSelectedSegment(), 3u);
    EXPECT_EQ(listener.events, (Events{"begin", "value", "end"}));
}

TEST(COnOffButtonClick, TogglesBetweenMinAndMaxOnEachPress)
{
    RecordingListener listener;
    CFrame frame(CRect(0, 0, 50, 50));
    auto* power = new COnOffButton(CRect(0, 0, 24, 24), &listener, 14);
    frame.addView(power);
    frame.platformOnMouseDown({5, 5}, kLButton);
    frame.platformOnMouseUp({5, 5}, kLButton);
    // The second press is never released and still reports 0, so this button toggles on press.
    frame.platformOnMouseDown({5, 5}, kLButton);
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));
}

TEST(CParamDisplayText, ValueToStringFunctionFormatsAndFallsBackToDigits)
{
    CParamDisplay display(CRect(0, 0, 100, 20));
    display.setValue(0.25f);
    EXPECT_EQ(display.getValueText(), "0.25");
    // Returning false makes the display use its two-decimal default, which is why 1 shows as
    // "1.00". At 0.25 the function gives 0.25 * 200 - 100 = -50.
    display.setValueToStringFunction2(
        [](float value, std::string& text, CParamDisplay*)
        {
            if (value > 0.9f) return false;
            text = std::to_string(static_cast<int>(value * 200.f - 100.f)) + " %";
            return true;
        });
    EXPECT_EQ(display.getValueText(), "-50 %");
    display.setValue(1.f);
    EXPECT_EQ(display.getValueText(), "1.00");
}

TEST(CSliderDraw, CentredBarRunsFromTheMiddleToTheValue)
{
    CSlider slider(CRect(0, 0, 84, 20));
    slider.setDrawStyle(CSlider::kDrawBack | CSlider::kDrawValue | CSlider::kDrawValueFromCenter);
    slider.setValue(0.75f);
    // The width is 84, so the centre is at 42. 0.75 puts the value edge at 63 and 0.25 at 21, and
    // the bar always spans from the centre to that edge.
    EXPECT_EQ(slider.valueRect(), CRect(42, 0, 63, 20));
    slider.setValue(0.25f);
    EXPECT_EQ(slider.valueRect(), CRect(21, 0, 42, 20));
    slider.setDrawStyle(CSlider::kDrawValue);
    // Without the centre flag, the bar starts at the left edge, from 0 to 21.
    EXPECT_EQ(slider.valueRect(), CRect(0, 0, 21, 20));
}

} // namespace
} // namespace Vantle::Test
