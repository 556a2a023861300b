#pragma once

#include "gui/platform/direct2d/d2d_draw_context.h"
#include "gui/platform/offscreen_surface.h"

#include <memory>

namespace VSTGUI
{

class D2DTarget;

// A WIC bitmap with a Direct2D target drawing into it.
class D2DOffscreen final : public IOffscreenSurface
{
public:
    D2DOffscreen(int width, int height, double scaleFactor);
    ~D2DOffscreen() override;

    CDrawContext& getDrawContext() override { return *context; }
    int getPixelWidth() const override { return width; }
    int getPixelHeight() const override { return height; }
    CColor getPixel(int x, int y) override;
    void clear() override;
    SharedPointer<IPlatformBitmap> getBitmap(double scaleFactor) override;
    std::vector<uint8_t> encodePng() override;
    bool writePng(const std::string& path) override;
    // Copies an area inside the surface as rows of premultiplied 32-bit BGRA, for a
    // window to show; false when the area does not fit.
    bool readPixels(int x, int y, int areaWidth, int areaHeight, uint32_t* out);

private:
    D2DResourcesUse use; // first: made before the pixels, released after them
    int width;
    int height;
    ComPtr<IWICBitmap> pixels;
    std::shared_ptr<D2DTarget> target;
    std::unique_ptr<D2DDrawContext> context;
};

} // namespace VSTGUI
