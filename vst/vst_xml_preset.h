#pragma once

// The processor's saved state: an XML document holding every persistent
// parameter's plain value under its decimal tag. The engine's component tree
// writes and reads it through IAttributeList alone; read and write move it to
// and from a host stream as a 32-bit little-endian byte count (the text's
// terminating NUL included) followed by the text. [ui] One thread at a time.

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivstattributes.h"

#include <atomic>
#include <memory>
#include <string>

namespace Steinberg
{
class IBStream;
}

namespace tinyxml2
{
class XMLDocument;
}

namespace VstImpl
{

class VstXmlPreset final : public Steinberg::Vst::IAttributeList
{
public:
    // Starts with one reference held by the caller. May throw on allocation.
    VstXmlPreset(const Steinberg::FUID& classId, std::string version);
    VstXmlPreset(const VstXmlPreset&) = delete;
    VstXmlPreset& operator=(const VstXmlPreset&) = delete;

    // A fresh document: the declaration and an empty root element carrying
    // the class id and version. kOutOfMemory keeps the previous document.
    Steinberg::tresult reset() noexcept;

    // kResultOk only when the length word and the whole text were written;
    // kOutOfMemory, writing nothing, when a value could not be stored since
    // the last reset or read.
    Steinberg::tresult write(Steinberg::IBStream* stream) noexcept;
    // kResultOk when the stream held a whole, well-formed document with a root
    // element; on any failure the current document is kept as it was.
    Steinberg::tresult read(Steinberg::IBStream* stream) noexcept;

    // FUnknown
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IAttributeList: only floats are stored; the rest answer kNotImplemented.
    Steinberg::tresult PLUGIN_API setInt(AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt(AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat(AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat(AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString(AttrID id,
                                            const Steinberg::Vst::TChar* string) override;
    Steinberg::tresult PLUGIN_API getString(AttrID id, Steinberg::Vst::TChar* string,
                                            Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary(AttrID id, const void* data,
                                            Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API getBinary(AttrID id, const void*& data,
                                            Steinberg::uint32& sizeInBytes) override;

private:
    // Only release() may destroy the object.
    ~VstXmlPreset();

    std::unique_ptr<tinyxml2::XMLDocument> makeEmptyDocument() const;

    std::atomic<Steinberg::int32> refCount{1};
    Steinberg::FUID classId;
    std::string version;
    std::unique_ptr<tinyxml2::XMLDocument> document;
    bool incomplete = false; // a setFloat ran out of memory
};

} // namespace VstImpl
