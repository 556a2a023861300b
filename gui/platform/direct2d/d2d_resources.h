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

// The Direct2D, DirectWrite and WIC factories the drawing shares. They exist while something
// holds a D2DResourcesUse: every surface, target and bitmap of this backend holds one, so they
// are made when an editor first needs them and released with the last of its pixels, on the
// host's UI thread, instead of by a static destructor at unload. A member is null when the
// system could not make it (or nothing holds a use); drawing then does nothing.
struct D2DResources
{
    ComPtr<ID2D1Factory> d2d;
    ComPtr<IDWriteFactory> dwrite;
    ComPtr<IWICImagingFactory> wic;
    // Device-independent, so shared by every target; null when d2d is.
    ComPtr<ID2D1StrokeStyle> strokeStyles[3];

    ID2D1StrokeStyle* strokeStyle(CLineCap cap) const
    {
        return strokeStyles[static_cast<int>(cap)].Get();
    }
};

// The factories as they stand: all null while nothing holds a use. [ui]
const D2DResources& getD2DResources();

// Keeps the factories alive. The first use makes them and initialises COM on its thread (WIC
// needs it); the last one releases them and undoes that initialisation, which it can only do
// on the same thread. A thread whose COM the host set up in another model keeps it as it was.
// [ui]
class D2DResourcesUse
{
public:
    D2DResourcesUse();
    D2DResourcesUse(const D2DResourcesUse&);
    D2DResourcesUse& operator=(const D2DResourcesUse&) = default;
    ~D2DResourcesUse();
};

} // namespace VSTGUI
