/*
 * Declares the Direct2D drawing context. It draws through a D2DTarget that it shares with the
 * surface that made it. D2DOffscreen passes its own pixel size as the bounds, along with its zoom
 * as the scale factor. Because the target's drawing pass opens lazily, the owner must end that
 * pass before it reads pixels.
 */
#pragma once

#include "gui/lib/draw_context.h"
#include "gui/platform/direct2d/d2d_resources.h"

#include <memory>
#include <string>

namespace VSTGUI
{

// Only a pointer to it is held here, so a forward declaration is enough.
class D2DTarget;

// Draws into a Direct2D render target; every primitive applies the current
// transform, clip and alpha of the base state. Text goes through DirectWrite.
class D2DDrawContext final : public CDrawContext
{
public:
    D2DDrawContext(std::shared_ptr<D2DTarget> target, const CRect& pixelBounds, double scaleFactor);
    ~D2DDrawContext() override;
    D2DDrawContext(const D2DDrawContext&) = delete;
    D2DDrawContext& operator=(const D2DDrawContext&) = delete;

    void drawLine(const CPoint& start, const CPoint& end) override;
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked) override;
    void drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style = kDrawStroked) override;
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked) override;
    void drawArc(const CRect& rect, double startAngle, double endAngle,
                 CDrawStyle style = kDrawStroked) override;
    void drawBitmap(const CBitmap& bitmap, const CRect& dest, const CPoint& offset = {},
                    float alpha = 1.f) override;
    void drawString(std::string_view text, const CRect& rect,
                    CHoriTxtAlign align = kCenterText) override;
    CCoord getStringWidth(std::string_view text) override;

protected:
    void drawLinearGradient(const CRect& rect, const CGradient& gradient, const CPoint& start,
                            const CPoint& end, CCoord radius) override;

private:
    class Scope;

    void finish(ID2D1Geometry* geometry, CDrawStyle style);
    ComPtr<IDWriteTextLayout> layoutText(std::string_view text);

    // D2DOffscreen keeps its own reference to the same target. It ends the pass on it before
    // reading pixels, and it destroys this context before ending the target in its destructor.
    std::shared_ptr<D2DTarget> target;
};

} // namespace VSTGUI
