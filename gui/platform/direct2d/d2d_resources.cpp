#include "gui/platform/direct2d/d2d_resources.h"

#include <objbase.h>

namespace VSTGUI
{

ID2D1StrokeStyle* D2DResources::strokeStyle(CLineCap cap) const
{
    return strokeStyles[static_cast<int>(cap)].Get();
}

const D2DResources& getD2DResources()
{
    static const D2DResources resources = []
    {
        D2DResources made;
        // A host has usually initialised COM on its UI thread already; either answer
        // lets WIC be created, and a mismatched model only means COM was set up before us.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory),
                                     nullptr, reinterpret_cast<void**>(made.d2d.GetAddressOf()))))
            made.d2d.Reset();
        if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                       reinterpret_cast<IUnknown**>(made.dwrite.GetAddressOf()))))
            made.dwrite.Reset();
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(made.wic.GetAddressOf()))))
            made.wic.Reset();
        if (made.d2d)
        {
            const D2D1_CAP_STYLE caps[3] = {D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_ROUND,
                                            D2D1_CAP_STYLE_SQUARE};
            for (int i = 0; i < 3; ++i)
            {
                const D2D1_STROKE_STYLE_PROPERTIES properties = D2D1::StrokeStyleProperties(
                    caps[i], caps[i], caps[i], D2D1_LINE_JOIN_MITER, 10.f);
                made.d2d->CreateStrokeStyle(properties, nullptr, 0,
                                            made.strokeStyles[i].GetAddressOf());
            }
        }
        return made;
    }();
    return resources;
}

} // namespace VSTGUI
