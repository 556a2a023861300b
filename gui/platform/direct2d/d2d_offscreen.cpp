/*
 * Implements an offscreen surface as a WIC bitmap of premultiplied 32-bit BGRA pixels, with a
 * Direct2D render target drawing into it. The draw context and the surface share one D2DTarget
 * whose pass opens with the first drawing call. For that reason getPixel, readPixels and encodePng
 * each call end() first, so that what was drawn is in the bitmap. readPixels returns premultiplied
 * values, getPixel returns straight colour, and encodePng produces straight-alpha PNG bytes
 * collected in memory through a small IStream; writePng saves those bytes to a file.
 */
#include "gui/platform/direct2d/d2d_offscreen.h"

#include "gui/platform/direct2d/d2d_bitmap.h"
#include "gui/platform/direct2d/d2d_target.h"
#include "vst/utf8_text.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace VSTGUI
{
namespace
{

// Returns null when WIC is absent or creation fails, and the callers check for that. The pixel
// format matches the premultiplied BGRA format that makeTarget gives the render target.
ComPtr<IWICBitmap> makePixels(int width, int height)
{
    ComPtr<IWICBitmap> pixels;
    if (auto* wic = getD2DResources().wic.Get())
        if (FAILED(wic->CreateBitmap(static_cast<UINT>(width), static_cast<UINT>(height),
                                     GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad,
                                     pixels.GetAddressOf())))
            pixels.Reset();
    return pixels;
}

ComPtr<ID2D1RenderTarget> makeTarget(IWICBitmap* pixels)
{
    ComPtr<ID2D1RenderTarget> target;
    auto* d2d = getD2DResources().d2d.Get();
    // Without pixels there is no target. D2DTarget then returns null from begin, and drawing does
    // nothing.
    if (!d2d || !pixels) return target;
    // 96 dpi: one device-independent unit is one pixel; the context maps the zoom.
    const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT,
        D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.f, 96.f);
    if (FAILED(d2d->CreateWicBitmapRenderTarget(pixels, properties, target.GetAddressOf())))
        target.Reset();
    return target;
}

// Appends what a WIC encoder writes; the rest of IStream is not needed by it.
class ByteSink final : public IStream
{
public:
    // Only a reference to out is kept, so the vector must outlive the sink. In encodePng the
    // vector is declared before the sink, which means it is destroyed after it.
    explicit ByteSink(std::vector<uint8_t>& out)
        : out(out)
    {
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IStream) ||
            IsEqualIID(id, IID_ISequentialStream))
        {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Release never deletes the object, because the sink lives on encodePng's stack. The count
    // exists only to give callers an answer.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG size, ULONG* written) override
    {
        // Writing past the end grows the vector first. For example, at position 10 a 6-byte write
        // on a 12-byte vector resizes it to 16, while a write after seeking back overwrites bytes
        // in place.
        if (position + size > out.size()) out.resize(position + size);
        std::memcpy(out.data() + position, data, size);
        position += size;
        if (written) *written = size;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER* newPosition) override
    {
        // Any origin other than SET or CUR counts from the current size.
        const long long base = origin == STREAM_SEEK_SET   ? 0
                               : origin == STREAM_SEEK_CUR ? static_cast<long long>(position)
                                                           : static_cast<long long>(out.size());
        const long long to = base + move.QuadPart;
        // A negative position is refused. A position past the end is allowed, and the next Write's
        // resize fills the gap with zero bytes.
        if (to < 0) return STG_E_INVALIDFUNCTION;
        position = static_cast<size_t>(to);
        if (newPosition) newPosition->QuadPart = position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override
    {
        out.resize(static_cast<size_t>(size.QuadPart));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        // Zeroing first leaves every field this sink does not report empty, including a null name.
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = out.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    std::vector<uint8_t>& out;
    size_t position = 0;
    ULONG references = 1;
};

} // namespace

// Members are built in declaration order, so makePixels and the context already see the clamped
// this->width and this->height rather than the raw arguments. A request for 0×0 therefore yields a
// 1×1 surface.
D2DOffscreen::D2DOffscreen(int width, int height, double scaleFactor)
    : width(std::max(width, 1))
    , height(std::max(height, 1))
    , pixels(makePixels(this->width, this->height))
    , target(std::make_shared<D2DTarget>(makeTarget(pixels.Get())))
    , context(std::make_unique<D2DDrawContext>(target, CRect(0., 0., this->width, this->height),
                                               scaleFactor))
{
}

D2DOffscreen::~D2DOffscreen()
{
    // The context goes first, then any open pass is closed. After that the members are destroyed
    // in reverse order, with the resources use last.
    context.reset();
    target->end();
}

CColor D2DOffscreen::getPixel(int x, int y)
{
    // Reading outside the surface, or from a surface without pixels, gives transparent.
    if (x < 0 || y < 0 || x >= width || y >= height || !pixels) return kTransparentCColor;
    target->end();
    const WICRect area{x, y, 1, 1};
    ComPtr<IWICBitmapLock> lock;
    UINT size = 0;
    BYTE* data = nullptr;
    if (FAILED(pixels->Lock(&area, WICBitmapLockRead, lock.GetAddressOf())) ||
        FAILED(lock->GetDataPointer(&size, &data)) || size < 4)
        return kTransparentCColor;
    const uint8_t b = data[0], g = data[1], r = data[2], a = data[3];
    if (a == 0) return kTransparentCColor;
    // Stored premultiplied; hand back straight colour.
    auto straight = [a](uint8_t c) { return static_cast<uint8_t>((c * 255 + a / 2) / a); };
    return {straight(r), straight(g), straight(b), a};
}

bool D2DOffscreen::readPixels(int x, int y, int areaWidth, int areaHeight, uint32_t* out)
{
    // The whole area must fit inside the surface. For example, x 90 with areaWidth 20 fails on a
    // surface 100 wide.
    if (!pixels || x < 0 || y < 0 || areaWidth <= 0 || areaHeight <= 0 || x + areaWidth > width ||
        y + areaHeight > height)
        return false;
    target->end();
    const WICRect area{x, y, areaWidth, areaHeight};
    // Rows are packed at 4 bytes per pixel, so out must hold areaWidth*areaHeight values.
    const UINT stride = static_cast<UINT>(areaWidth) * 4u;
    return SUCCEEDED(pixels->CopyPixels(&area, stride, stride * static_cast<UINT>(areaHeight),
                                        reinterpret_cast<BYTE*>(out)));
}

void D2DOffscreen::clear()
{
    if (auto* rt = target->begin())
    {
        // Drops any transform left on the target before clearing to fully transparent black. The
        // pass stays open afterwards.
        rt->SetTransform(D2D1::Matrix3x2F::Identity());
        rt->Clear(D2D1::ColorF(0.f, 0.f, 0.f, 0.f));
    }
}

SharedPointer<IPlatformBitmap> D2DOffscreen::getBitmap(double scaleFactor)
{
    if (!pixels) return nullptr;
    // The bitmap is given the surface's pixels and target. The scale factor set here applies to
    // this bitmap only.
    auto bitmap = makeOwned<D2DBitmap>(pixels, target);
    bitmap->setScaleFactor(scaleFactor);
    return bitmap;
}

std::vector<uint8_t> D2DOffscreen::encodePng()
{
    std::vector<uint8_t> bytes;
    auto* wic = getD2DResources().wic.Get();
    if (!wic || !pixels) return bytes;
    target->end();
    ByteSink sink(bytes);
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    // PNG stores straight alpha: convert from the premultiplied pixels first.
    ComPtr<IWICFormatConverter> converter;
    // The && chain stops at the first failed step. SetPixelFormat may replace the requested format
    // with one the encoder supports, and the IsEqualGUID check rejects such a substitute.
    const bool ok =
        SUCCEEDED(wic->CreateFormatConverter(converter.GetAddressOf())) &&
        SUCCEEDED(converter->Initialize(pixels.Get(), GUID_WICPixelFormat32bppBGRA,
                                        WICBitmapDitherTypeNone, nullptr, 0.,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(wic->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.GetAddressOf())) &&
        SUCCEEDED(encoder->Initialize(&sink, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(frame.GetAddressOf(), nullptr)) &&
        SUCCEEDED(frame->Initialize(nullptr)) &&
        SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) &&
        SUCCEEDED(frame->SetPixelFormat(&format)) &&
        IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) &&
        SUCCEEDED(frame->WriteSource(converter.Get(), nullptr)) && SUCCEEDED(frame->Commit()) &&
        SUCCEEDED(encoder->Commit());
    // Encoder and frame are released while the sink they wrote to is still in scope.
    frame.Reset();
    encoder.Reset();
    // Any failure gives an empty vector, which writePng treats as failure.
    if (!ok) bytes.clear();
    return bytes;
}

bool D2DOffscreen::writePng(const std::string& path)
{
    const std::vector<uint8_t> bytes = encodePng();
    if (bytes.empty()) return false;
    // Through UTF-16: the narrow name would be read in the ANSI code page.
    std::ofstream file(PluginBase::pathFromUtf8(path), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(file);
}

} // namespace VSTGUI
