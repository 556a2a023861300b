/*
 * Decodes PNG bytes through WIC into premultiplied 32-bit BGRA pixels and copies them on demand
 * into Direct2D bitmaps. Without a source, the copy made for a render target is cached until
 * another target asks. With a source, the source's pass is ended and the copy is made again on
 * every call.
 */
#include "gui/platform/direct2d/d2d_bitmap.h"

#include "gui/platform/direct2d/d2d_target.h"

#include <limits>

namespace VSTGUI
{

D2DBitmap::D2DBitmap(ComPtr<IWICBitmap> pixels, std::shared_ptr<D2DTarget> source)
    : pixels(std::move(pixels))
    , source(std::move(source))
{
}

std::unique_ptr<D2DBitmap> D2DBitmap::fromPng(const void* data, size_t size)
{
    const D2DResourcesUse decoding;
    IWICImagingFactory* wic = getD2DResources().wic.Get();
    // InitializeFromMemory takes a DWORD length, so larger inputs are refused along with null or
    // empty data and a missing WIC factory.
    if (!wic || !data || size == 0 || size > std::numeric_limits<DWORD>::max()) return nullptr;
    ComPtr<IWICStream> stream;
    if (FAILED(wic->CreateStream(stream.GetAddressOf())) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)),
                                            static_cast<DWORD>(size))))
        return nullptr;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(wic->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                            decoder.GetAddressOf())))
        return nullptr;
    GUID container{};
    // Other formats that WIC can decode are refused, so only PNG data gets through.
    if (FAILED(decoder->GetContainerFormat(&container)) ||
        !IsEqualGUID(container, GUID_ContainerFormatPng))
        return nullptr;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    // Only the first frame is used, converted to premultiplied BGRA to match Direct2D's bitmap
    // format.
    if (FAILED(decoder->GetFrame(0, frame.GetAddressOf())) ||
        FAILED(wic->CreateFormatConverter(converter.GetAddressOf())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    // Decoded once here, so the stream over the caller's bytes is not needed later.
    ComPtr<IWICBitmap> pixels;
    if (FAILED(wic->CreateBitmapFromSource(converter.Get(), WICBitmapCacheOnLoad,
                                           pixels.GetAddressOf())))
        return nullptr;
    return std::make_unique<D2DBitmap>(std::move(pixels));
}

CPoint D2DBitmap::getSize() const
{
    UINT width = 0;
    UINT height = 0;
    pixels->GetSize(&width, &height);
    return {static_cast<CCoord>(width), static_cast<CCoord>(height)};
}

ID2D1Bitmap* D2DBitmap::forTarget(ID2D1RenderTarget* target) const
{
    if (!target) return nullptr;
    // With a source, nothing is reused: the source's pass is ended so its drawing is in the
    // pixels, and the pixels are uploaded again.
    if (source)
    {
        // Null when target is the render target of the source itself.
        if (source->get() == target) return nullptr;
        source->end();
        uploaded.Reset();
    }
    else if (uploaded && uploadedFor.Get() == target)
        return uploaded.Get();
    // On an upload failure, uploadedFor still names target, but uploaded is null, so the cache
    // check fails and the next call with that target tries again.
    uploaded.Reset();
    uploadedFor = target;
    if (FAILED(target->CreateBitmapFromWicBitmap(pixels.Get(), nullptr, uploaded.GetAddressOf())))
        uploaded.Reset();
    return uploaded.Get();
}

} // namespace VSTGUI
