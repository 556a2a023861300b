#pragma once

#include "gui/lib/color.h"
#include "gui/lib/gradient.h"
#include "gui/lib/view.h"

namespace VSTGUI
{

// A rounded rectangle filled with a linear gradient at an angle, with an optional frame.
class CGradientView : public CView
{
public:
    explicit CGradientView(const CRect& size);

    void setGradient(SharedPointer<CGradient> gradient);
    const SharedPointer<CGradient>& getGradient() const { return gradient; }
    // Degrees, clockwise with y down: 0 runs left to right, 90 top to bottom.
    void setGradientAngle(double angle);
    double getGradientAngle() const { return gradientAngle; }
    void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }
    void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    void setRoundRectRadius(CCoord radius);
    CCoord getRoundRectRadius() const { return roundRectRadius; }
    void setDrawAntialiased(bool state);

    // Where the gradient starts and ends for the current angle, in parent coordinates.
    void gradientLine(CPoint& start, CPoint& end) const;

    void draw(CDrawContext* context) override;

private:
    SharedPointer<CGradient> gradient;
    CColor frameColor = kBlackCColor;
    CCoord frameWidth = 0.;
    CCoord roundRectRadius = 5.;
    double gradientAngle = 0.;
    bool antialias = true;
};

} // namespace VSTGUI
