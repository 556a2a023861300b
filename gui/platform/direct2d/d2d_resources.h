#pragma once

#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>
#include <wrl/client.h>

#include "gui/lib/draw_context.h"

namespace VSTGUI
{

template <class T>
using ComPtr = Microsoft::WRL::ComPtr<T>;

// The process's Direct2D, DirectWrite and WIC factories, made on first use on the
// UI thread. A member is null when the system could not make it; drawing then does
// nothing instead of failing.
struct D2DResources
{
    ComPtr<ID2D1Factory> d2d;
    ComPtr<IDWriteFactory> dwrite;
    ComPtr<IWICImagingFactory> wic;

    // Device-independent, so shared by every target; null when d2d is.
    ID2D1StrokeStyle* strokeStyle(CLineCap cap) const;

private:
    friend const D2DResources& getD2DResources();
    ComPtr<ID2D1StrokeStyle> strokeStyles[3];
};

const D2DResources& getD2DResources();

} // namespace VSTGUI
