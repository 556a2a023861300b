#pragma once

#include "gui/lib/color.h"
#include "gui/lib/controls/knob_base.h"

#include <memory>

namespace VSTGUI
{

class IOffscreenSurface;

// A vector knob: an arc (the corona) from the start angle to the value, and a
// handle line or dot, each optional.
class CKnob : public CKnobBase
{
public:
    enum DrawStyle : int32_t
    {
        kLegacyHandleLineDrawing = 1 << 0,
        kHandleCircleDrawing = 1 << 1,
        kCoronaDrawing = 1 << 2,
        kCoronaFromCenter = 1 << 3,
        kCoronaInverted = 1 << 4,
        kCoronaLineDashDot = 1 << 5,
        kCoronaOutline = 1 << 6,
        kCoronaLineCapButt = 1 << 7,
        kSkipHandleDrawing = 1 << 8,
    };

    CKnob(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
          SharedPointer<CBitmap> background = nullptr, SharedPointer<CBitmap> handle = nullptr);

    void setDrawStyle(int32_t style);
    int32_t getDrawStyle() const { return drawStyle; }
    void setCoronaColor(const CColor& color);
    const CColor& getCoronaColor() const { return coronaColor; }
    // The colour of the track under the corona and of the handle's outline.
    void setColorShadowHandle(const CColor& color);
    const CColor& getColorShadowHandle() const { return shadowColor; }
    void setColorHandle(const CColor& color);
    const CColor& getColorHandle() const { return handleColor; }
    void setHandleLineWidth(CCoord width);
    CCoord getHandleLineWidth() const { return handleLineWidth; }
    void setCoronaInset(CCoord inset);
    CCoord getCoronaInset() const { return coronaInset; }
    void setCoronaOutlineWidthAdd(CCoord add);
    CCoord getCoronaOutlineWidthAdd() const { return coronaOutlineWidthAdd; }
    void setHandleBitmap(SharedPointer<CBitmap> bitmap);

    CKnob(const CKnob&) = delete;
    CKnob& operator=(const CKnob&) = delete;
    ~CKnob() override;

    void draw(CDrawContext* context) override;

private:
    // Everything the vector drawing depends on; the drawing is kept as pixels
    // until one of these changes, since antialiased arcs are costly to stroke
    // and a frame repaints far more often than a knob moves.
    struct Look
    {
        float value;
        CPoint size;
        double scale;
        float startAngle, rangeAngle;
        CColor corona, shadow, handle;
        CCoord lineWidth, coronaInset, outlineAdd, valueInset;
        int32_t drawStyle;
        bool operator==(const Look&) const = default;
    };
    Look currentLook(double scale) const;
    void drawVector(CDrawContext& context, const CRect& area) const;
    void drawCorona(CDrawContext& context, const CRect& area) const;
    void drawHandle(CDrawContext& context, const CRect& area) const;

    std::unique_ptr<IOffscreenSurface> cacheSurface;
    SharedPointer<CBitmap> cacheBitmap;
    Look cachedLook{};

    SharedPointer<CBitmap> handleBitmap;
    CColor coronaColor = kWhiteCColor;
    CColor shadowColor{0x1c, 0x1c, 0x1c, 0xff};
    CColor handleColor = kWhiteCColor;
    CCoord handleLineWidth = 1.;
    CCoord coronaInset = 0.;
    CCoord coronaOutlineWidthAdd = 2.;
    int32_t drawStyle = 0;
};

} // namespace VSTGUI
