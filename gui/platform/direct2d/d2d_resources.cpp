#include "gui/platform/direct2d/d2d_resources.h"

#include <objbase.h>

#include <new>

namespace VSTGUI
{
namespace
{

// Plain data with no destructor: nothing here runs when the module's statics are torn down,
// so a use that outlives them (a view released from a host's exit handler) still finds it.
SRWLOCK lock = SRWLOCK_INIT;
long uses = 0;
D2DResources* current = nullptr;
// Whether COM needs a CoUninitialize, and on which thread.
bool comInitialised = false;
DWORD comThread = 0;

D2DResources* makeResources()
{
    auto* made = new (std::nothrow) D2DResources;
    if (!made) return nullptr;
    if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                                 reinterpret_cast<void**>(made->d2d.GetAddressOf()))))
        made->d2d.Reset();
    if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown**>(made->dwrite.GetAddressOf()))))
        made->dwrite.Reset();
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory,
                                reinterpret_cast<void**>(made->wic.GetAddressOf()))))
        made->wic.Reset();
    if (made->d2d)
    {
        const D2D1_CAP_STYLE caps[3] = {D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_ROUND,
                                        D2D1_CAP_STYLE_SQUARE};
        for (int i = 0; i < 3; ++i)
        {
            const D2D1_STROKE_STYLE_PROPERTIES properties =
                D2D1::StrokeStyleProperties(caps[i], caps[i], caps[i], D2D1_LINE_JOIN_MITER, 10.f);
            made->d2d->CreateStrokeStyle(properties, nullptr, 0,
                                         made->strokeStyles[i].GetAddressOf());
        }
    }
    return made;
}

void acquire()
{
    AcquireSRWLockExclusive(&lock);
    if (uses++ == 0)
    {
        // S_OK and S_FALSE each need their CoUninitialize; RPC_E_CHANGED_MODE means the host
        // chose the multithreaded model, which WIC works in as well.
        comInitialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        comThread = GetCurrentThreadId();
        current = makeResources();
    }
    ReleaseSRWLockExclusive(&lock);
}

void release()
{
    AcquireSRWLockExclusive(&lock);
    if (--uses == 0)
    {
        delete current;
        current = nullptr;
        if (comInitialised && GetCurrentThreadId() == comThread) CoUninitialize();
        comInitialised = false;
    }
    ReleaseSRWLockExclusive(&lock);
}

} // namespace

const D2DResources& getD2DResources()
{
    // Never destroyed, like the state above.
    static const D2DResources& none = *new D2DResources;
    return current ? *current : none;
}

D2DResourcesUse::D2DResourcesUse()
{
    acquire();
}

D2DResourcesUse::D2DResourcesUse(const D2DResourcesUse&)
{
    acquire();
}

D2DResourcesUse::~D2DResourcesUse()
{
    release();
}

} // namespace VSTGUI
