/*
 * Declares the cairo-backed CDrawContext, which draws its lines, shapes, arcs, gradients, bitmaps
 * and text through the cairo_t held in cr. CairoOffscreen builds one over its image surface and
 * resets it before destroying that surface, so the context never outlives what it draws into.
 * Copying is deleted, so only one object holds a given cr.
 */
#pragma once

#include "gui/lib/draw_context.h"

#include <cairo.h>

namespace VSTGUI
{

// Draws into any cairo surface; every primitive applies the current transform,
// clip and alpha of the base state.
class CairoDrawContext final : public CDrawContext
{
public:
    // pixelBounds is the device-pixel area; CairoOffscreen passes (0, 0, width, height) using its
    // already clamped size.
    CairoDrawContext(cairo_surface_t* surface, const CRect& pixelBounds, double scaleFactor);
    ~CairoDrawContext() override;
    CairoDrawContext(const CairoDrawContext&) = delete;
    CairoDrawContext& operator=(const CairoDrawContext&) = delete;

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

    cairo_t* cr;
};

} // namespace VSTGUI
