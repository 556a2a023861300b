#pragma once

#include "gui/lib/color.h"
#include "gui/lib/font_desc.h"
#include "gui/lib/graphics_transform.h"
#include "gui/lib/rect.h"

#include <string_view>
#include <vector>

namespace VSTGUI
{

class CBitmap;
class CGradient;

enum CDrawStyle
{
    kDrawStroked = 0,
    kDrawFilled,
    kDrawFilledAndStroked,
};

enum CHoriTxtAlign
{
    kLeftText = 0,
    kCenterText,
    kRightText,
};

enum class CLineCap
{
    Butt,
    Round,
    Square,
};

// The one drawing interface that views see. Coordinates are in the current
// local space; the transform stack (container offsets and the frame's zoom)
// maps them to pixels, so no view knows the zoom. Backends implement the
// primitives and read the state kept here.
class CDrawContext
{
public:
    virtual ~CDrawContext() = default;

    // Pushes `transform` in front of the current map for its lifetime.
    class Transform
    {
    public:
        Transform(CDrawContext& context, const CGraphicsTransform& transform);
        ~Transform();
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

    private:
        CDrawContext& context;
    };

    void setFillColor(const CColor& color) { state.fillColor = color; }
    const CColor& getFillColor() const { return state.fillColor; }
    void setFrameColor(const CColor& color) { state.frameColor = color; }
    const CColor& getFrameColor() const { return state.frameColor; }
    void setFontColor(const CColor& color) { state.fontColor = color; }
    const CColor& getFontColor() const { return state.fontColor; }
    void setLineWidth(CCoord width) { state.lineWidth = width; }
    CCoord getLineWidth() const { return state.lineWidth; }
    void setLineCap(CLineCap cap) { state.lineCap = cap; }
    CLineCap getLineCap() const { return state.lineCap; }
    void setFont(const CFontRef& font) { state.font = font ? font : kNormalFont; }
    const CFontRef& getFont() const { return state.font; }
    void setGlobalAlpha(float alpha) { state.globalAlpha = alpha; }
    float getGlobalAlpha() const { return state.globalAlpha; }
    void setDrawAntialiased(bool on) { state.antialias = on; }
    bool getDrawAntialiased() const { return state.antialias; }

    // The clip is kept in pixels; these take and give it in local units.
    void setClipRect(const CRect& clip);
    CRect getClipRect() const;
    const CRect& getDeviceClipRect() const { return state.deviceClip; }
    void resetClipRect();

    const CGraphicsTransform& getCurrentTransform() const { return state.transform; }
    // Pixels per view unit of the current map.
    double getScaleFactor() const;

    void saveGlobalState();
    void restoreGlobalState();

    virtual void drawLine(const CPoint& start, const CPoint& end) = 0;
    virtual void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked) = 0;
    virtual void drawRoundRect(const CRect& rect, CCoord radius,
                               CDrawStyle style = kDrawStroked) = 0;
    virtual void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked) = 0;
    // Degrees, clockwise from three o'clock (y grows downwards), within the ellipse of rect.
    virtual void drawArc(const CRect& rect, double startAngle, double endAngle,
                         CDrawStyle style = kDrawStroked) = 0;
    // Fills rect (rounded by radius) with the gradient running from start to end. A gradient
    // without alpha draws nothing, one of one colour is a solid fill. One whose alpha varies
    // along a horizontal or vertical line is drawn as bands of solid colour a device pixel
    // deep, sampled at pixel centres as a gradient is: not every Direct2D honours the alpha
    // of gradient stops.
    void fillLinearGradient(const CRect& rect, const CGradient& gradient, const CPoint& start,
                            const CPoint& end, CCoord radius = 0.);
    // Draws the part of the bitmap that starts at offset (view units) into dest.
    virtual void drawBitmap(const CBitmap& bitmap, const CRect& dest, const CPoint& offset = {},
                            float alpha = 1.f) = 0;
    // One line, vertically centred in rect.
    virtual void drawString(std::string_view text, const CRect& rect,
                            CHoriTxtAlign align = kCenterText) = 0;
    virtual CCoord getStringWidth(std::string_view text) = 0;

protected:
    CDrawContext(const CRect& deviceBounds, double scaleFactor);

    // The gradient drawn as such: its stops share one alpha, or its line is oblique.
    virtual void drawLinearGradient(const CRect& rect, const CGradient& gradient,
                                    const CPoint& start, const CPoint& end, CCoord radius) = 0;

    struct State
    {
        CColor fillColor = kWhiteCColor;
        CColor frameColor = kBlackCColor;
        CColor fontColor = kBlackCColor;
        CCoord lineWidth = 1.;
        CLineCap lineCap = CLineCap::Butt;
        CFontRef font = kNormalFont;
        float globalAlpha = 1.f;
        bool antialias = true;
        CGraphicsTransform transform;
        CRect deviceClip;
    };
    const State& currentState() const { return state; }

private:
    void fillSolid(const CRect& rect, CCoord radius, const CColor& color);
    // False when the gradient's line is not horizontal or vertical on the device.
    bool fillInBands(const CRect& rect, const CGradient& gradient, const CPoint& start,
                     const CPoint& end, CCoord radius);

    State state;
    std::vector<State> stack;
    CRect deviceBounds;
};

} // namespace VSTGUI
