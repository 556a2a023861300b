#pragma once

#include "gui/platform/direct2d/d2d_resources.h"
#include "gui/platform/platform_bitmap.h"

#include <cstddef>
#include <memory>

namespace VSTGUI
{

class D2DTarget;

// Decoded pixels in a WIC bitmap (32-bit BGRA, premultiplied), uploaded to the
// render target that draws them; the upload is kept for that target.
class D2DBitmap final : public IPlatformBitmap
{
public:
    // source, when given, is the surface whose target draws into the pixels: its
    // pass is finished before every use, and nothing is kept, so later drawing shows.
    explicit D2DBitmap(ComPtr<IWICBitmap> pixels, std::shared_ptr<D2DTarget> source = {});

    // Null when the bytes are no PNG or WIC is missing.
    static std::unique_ptr<D2DBitmap> fromPng(const void* data, size_t size);

    CPoint getSize() const override;
    double getScaleFactor() const override { return scaleFactor; }
    void setScaleFactor(double factor) override { scaleFactor = factor; }
    IWICBitmap* getPixels() const { return pixels.Get(); }
    // The pixels as a bitmap of target; null when it cannot take them.
    ID2D1Bitmap* forTarget(ID2D1RenderTarget* target) const;

private:
    D2DResourcesUse use; // first: outlives the pixels
    ComPtr<IWICBitmap> pixels;
    std::shared_ptr<D2DTarget> source;
    double scaleFactor = 1.;
    mutable ComPtr<ID2D1RenderTarget> uploadedFor;
    mutable ComPtr<ID2D1Bitmap> uploaded;
};

} // namespace VSTGUI
