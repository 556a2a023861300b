/*
 * Wraps one render target together with a flag that records whether BeginDraw is open. With that
 * flag, repeated begin and end calls pair each BeginDraw with exactly one EndDraw. The destructor
 * closes a pass that is still open.
 */
#include "gui/platform/direct2d/d2d_target.h"

namespace VSTGUI
{

D2DTarget::D2DTarget(ComPtr<ID2D1RenderTarget> target)
    : target(std::move(target))
{
    if (this->target)
    {
        // Subpixel text on a transparent target would leave coloured fringes.
        this->target->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
        this->target->CreateSolidColorBrush(D2D1::ColorF(0.f, 0.f, 0.f, 1.f), solid.GetAddressOf());
    }
}

D2DTarget::~D2DTarget()
{
    end();
}

ID2D1RenderTarget* D2DTarget::begin()
{
    if (!target) return nullptr;
    if (!drawing)
    {
        target->BeginDraw();
        drawing = true;
    }
    return target.Get();
}

bool D2DTarget::end()
{
    // Ending when no pass is open counts as success.
    if (!drawing) return true;
    drawing = false;
    return SUCCEEDED(target->EndDraw());
}

ID2D1SolidColorBrush* D2DTarget::brush(const D2D1_COLOR_F& color)
{
    // When brush creation failed in the constructor, this returns null without recolouring
    // anything.
    if (solid) solid->SetColor(color);
    return solid.Get();
}

} // namespace VSTGUI
