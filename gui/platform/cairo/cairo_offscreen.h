/*
 * Declares the cairo offscreen surface: its pixel size is fixed at construction, and it owns an
 * image surface and the one draw context that draws into it.
 */
#pragma once

#include "gui/platform/cairo/cairo_draw_context.h"
#include "gui/platform/offscreen_surface.h"

#include <cairo.h>

#include <memory>

namespace VSTGUI
{

class CairoOffscreen final : public IOffscreenSurface
{
public:
    CairoOffscreen(int width, int height, double scaleFactor);
    ~CairoOffscreen() override;

    CDrawContext& getDrawContext() override { return *context; }
    int getPixelWidth() const override { return width; }
    int getPixelHeight() const override { return height; }
    CColor getPixel(int x, int y) override;
    void clear() override;
    SharedPointer<IPlatformBitmap> getBitmap(double scaleFactor) override;
    std::vector<uint8_t> encodePng() override;
    bool writePng(const std::string& path) override;

private:
    // width and height must stay declared before surface and context, because the constructor
    // builds those from the clamped sizes.
    int width;
    int height;
    cairo_surface_t* surface;
    std::unique_ptr<CairoDrawContext> context;
};

} // namespace VSTGUI
