#pragma once

#include "gui/platform/platform_bitmap.h"

#include <cairo.h>

#include <cstddef>
#include <memory>

namespace VSTGUI
{

// A decoded image surface (ARGB32, premultiplied).
class CairoBitmap final : public IPlatformBitmap
{
public:
    explicit CairoBitmap(cairo_surface_t* surface);
    ~CairoBitmap() override;
    CairoBitmap(const CairoBitmap&) = delete;
    CairoBitmap& operator=(const CairoBitmap&) = delete;

    // Null when the bytes are no PNG.
    static std::unique_ptr<CairoBitmap> fromPng(const void* data, size_t size);

    CPoint getSize() const override;
    double getScaleFactor() const override { return scaleFactor; }
    void setScaleFactor(double factor) override { scaleFactor = factor; }
    cairo_surface_t* getSurface() const { return surface; }
    // The image resampled once to sx x sy device pixels per pixel, so that
    // repeated draws at one zoom are plain copies; the last scale is kept.
    cairo_surface_t* getScaledSurface(double sx, double sy) const;

private:
    cairo_surface_t* surface;
    double scaleFactor = 1.;
    mutable cairo_surface_t* scaled = nullptr;
    mutable double scaledX = 0.;
    mutable double scaledY = 0.;
};

} // namespace VSTGUI
