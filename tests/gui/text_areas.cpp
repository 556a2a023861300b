/*
 * Finds where a frame paints text by painting it into a draw context that draws nothing and
 * records each string's line box in device pixels. String widths come from a 1 x 1 platform
 * offscreen context set to the recorder's current font, so boxes are as wide as real text on this
 * platform. textAreas creates that scratch surface before the recorder, so it outlives the
 * recorder, which holds a reference to its context.
 */
#include "text_areas.h"

#include "gui/lib/draw_context.h"
#include "gui/lib/frame.h"
#include "gui/platform/platform_factory.h"

#include <cmath>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// Draws nothing; notes where strings go. Widths come from the platform's own context.
class TextAreaRecorder final : public CDrawContext
{
public:
    TextAreaRecorder(const CRect& pixels, CDrawContext& measure)
        : CDrawContext(pixels, 1.)
        , measure(measure)
    {
    }

    void drawLine(const CPoint&, const CPoint&) override {}
    void drawRect(const CRect&, CDrawStyle) override {}
    void drawRoundRect(const CRect&, CCoord, CDrawStyle) override {}
    void drawEllipse(const CRect&, CDrawStyle) override {}
    void drawArc(const CRect&, double, double, CDrawStyle) override {}
    void drawBitmap(const CBitmap&, const CRect&, const CPoint&, float) override {}

    void drawString(std::string_view text, const CRect& rect, CHoriTxtAlign align) override
    {
        // Empty strings record nothing.
        if (text.empty()) return;
        const CCoord width = getStringWidth(text);
        CRect line = rect;
        if (align == kLeftText)
            line.right = line.left + width;
        else if (align == kRightText)
            line.left = line.right - width;
        else
            line.inset((rect.getWidth() - width) / 2., 0.);
        // Moves the box into device pixels and clips it to the current clip; strings wholly
        // clipped away are dropped.
        CRect pixels = getCurrentTransform().transform(line);
        pixels.bound(getDeviceClipRect());
        if (!pixels.isEmpty()) areas.push_back(pixels);
    }

    CCoord getStringWidth(std::string_view text) override
    {
        // Copies the font on every call, since successive strings may use different fonts.
        measure.setFont(getFont());
        return measure.getStringWidth(text);
    }

    std::vector<CRect> areas;

protected:
    void drawLinearGradient(const CRect&, const CGradient&, const CPoint&, const CPoint&,
                            CCoord) override
    {
    }

private:
    CDrawContext& measure;
};

} // namespace

std::vector<CRect> textAreas(CFrame& frame)
{
    const CRect pixels(0., 0., std::ceil(frame.getWidth()), std::ceil(frame.getHeight()));
    auto scratch = getPlatformFactory().createOffscreen(1, 1, 1.);
    TextAreaRecorder recorder(pixels, scratch->getDrawContext());
    frame.paint(recorder, pixels);
    return recorder.areas;
}

} // namespace Vantle::Test
