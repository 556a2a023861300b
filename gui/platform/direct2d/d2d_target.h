#pragma once

#include "gui/platform/direct2d/d2d_resources.h"

namespace VSTGUI
{

// A render target and the drawing pass it is in. Drawing begins with the first
// primitive and ends when someone needs the pixels (or the window presents them).
class D2DTarget
{
public:
    explicit D2DTarget(ComPtr<ID2D1RenderTarget> target);
    ~D2DTarget();
    D2DTarget(const D2DTarget&) = delete;
    D2DTarget& operator=(const D2DTarget&) = delete;

    // Null when the system gave no target.
    ID2D1RenderTarget* begin();
    // Finishes the pass; false when Direct2D reported a failure.
    bool end();
    ID2D1RenderTarget* get() const { return target.Get(); }
    // One brush recoloured for every primitive.
    ID2D1SolidColorBrush* brush(const D2D1_COLOR_F& color);

private:
    D2DResourcesUse use; // first: outlives the target
    ComPtr<ID2D1RenderTarget> target;
    ComPtr<ID2D1SolidColorBrush> solid;
    bool drawing = false;
};

} // namespace VSTGUI
