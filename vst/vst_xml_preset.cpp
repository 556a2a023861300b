#include "vst/vst_xml_preset.h"

#include "vst/allocation_reserve.h"

#include "pluginterfaces/base/ibstream.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

using namespace Steinberg;

namespace VstImpl
{

namespace
{

constexpr const char* kRootName = "attributes";
constexpr const char* kElementName = "attribute";

// Streams are read in pieces so that a length word claiming far more than
// the stream holds never costs more memory than the bytes that really came.
constexpr int32 kReadChunk = 16 * 1024;

// Locale-independent on purpose: a host may have switched LC_NUMERIC to a
// decimal comma, and the saved text must read back on every machine.
bool parseFiniteDouble(const char* text, double& out) noexcept
{
    if (!text) return false;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const char* first = text;
    const char* last = text + std::strlen(text);
    while (first < last && isSpace(*first))
        ++first;
    while (last > first && isSpace(last[-1]))
        --last;
    if (last - first > 1 && first[0] == '+' && first[1] != '-') ++first;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    // NaN or infinity would poison a parameter and everything it modulates.
    if (error != std::errc{} || end != last || first == last || !std::isfinite(parsed))
        return false;
    out = parsed;
    return true;
}

// Some host streams deliver less than asked per call; keeps reading until
// count bytes came or the stream has nothing more.
int32 readUpTo(IBStream& stream, char* dest, int32 count)
{
    int32 total = 0;
    while (total < count)
    {
        int32 got = 0;
        if (stream.read(dest + total, count - total, &got) != kResultOk || got <= 0) break;
        total += std::min(got, count - total);
    }
    return total;
}

void formatDouble(double value, char (&buffer)[40]) noexcept
{
    // Same text as printf "%.17g": enough digits to give every double back.
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, std::chars_format::general, 17);
    *result.ptr = '\0';
}

} // namespace

VstXmlPreset::VstXmlPreset(const FUID& classId, std::string version)
    : classId(classId)
    , version(std::move(version))
{
    document = makeEmptyDocument();
}

VstXmlPreset::~VstXmlPreset() = default;

std::unique_ptr<tinyxml2::XMLDocument> VstXmlPreset::makeEmptyDocument() const
{
    auto doc = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    doc->InsertEndChild(doc->NewDeclaration());
    tinyxml2::XMLElement* root = doc->NewElement(kRootName);
    FUID::String uid{};
    classId.toString(uid);
    root->SetAttribute("uid", uid);
    root->SetAttribute("version", version.c_str());
    doc->InsertEndChild(root);
    return doc;
}

tresult VstXmlPreset::reset() noexcept
{
    try
    {
        const AllocationReserve reserve;
        auto fresh = makeEmptyDocument();
        if (reserve.spent()) return kOutOfMemory;
        document = std::move(fresh);
        incomplete = false;
        return kResultOk;
    }
    catch (...)
    {
        return kOutOfMemory;
    }
}

tresult VstXmlPreset::write(IBStream* stream) noexcept
{
    if (!stream) return kInvalidArgument;
    if (!document) return kResultFalse;
    // A state missing the values that could not be stored would load as a
    // different sound; better no state than that one.
    if (incomplete) return kOutOfMemory;
    try
    {
        tinyxml2::XMLPrinter printer(nullptr, false);
        document->Print(&printer);
        const int32 size = printer.CStrSize(); // includes the terminating NUL
        const auto count = static_cast<uint32>(size);
        uint8 word[4] = {uint8(count), uint8(count >> 8), uint8(count >> 16), uint8(count >> 24)};

        int32 written = 0;
        if (stream->write(word, 4, &written) != kResultOk || written != 4) return kResultFalse;
        written = 0;
        if (stream->write(const_cast<char*>(printer.CStr()), size, &written) != kResultOk ||
            written != size)
            return kResultFalse;
        return kResultOk;
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    catch (...)
    {
        return kInternalError;
    }
}

tresult VstXmlPreset::read(IBStream* stream) noexcept
{
    if (!stream) return kInvalidArgument;
    try
    {
        unsigned char word[4] = {};
        if (readUpTo(*stream, reinterpret_cast<char*>(word), 4) != 4) return kResultFalse;
        const auto length = static_cast<int32>(uint32(word[0]) | uint32(word[1]) << 8 |
                                               uint32(word[2]) << 16 | uint32(word[3]) << 24);
        if (length <= 0) return kResultFalse;

        std::string text;
        while (static_cast<int32>(text.size()) < length)
        {
            const auto have = static_cast<int32>(text.size());
            const int32 want = std::min(kReadChunk, length - have);
            text.resize(static_cast<size_t>(have + want));
            const int32 got = readUpTo(*stream, text.data() + have, want);
            text.resize(static_cast<size_t>(have + got));
            if (got < want) break;
        }
        // A length word larger than the stream means the document is cut off.
        if (static_cast<int32>(text.size()) < length) return kResultFalse;

        const size_t end = std::min(text.find('\0'), text.size());
        const AllocationReserve reserve;
        auto parsed = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
        const bool wellFormed = parsed->Parse(text.data(), end) == tinyxml2::XML_SUCCESS;
        if (reserve.spent()) return kOutOfMemory;
        if (!wellFormed || !parsed->FirstChildElement()) return kResultFalse;
        document = std::move(parsed);
        incomplete = false;
        return kResultOk;
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    catch (...)
    {
        return kInternalError;
    }
}

tresult PLUGIN_API VstXmlPreset::queryInterface(const TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, Vst::IAttributeList::iid))
    {
        addRef();
        *obj = static_cast<Vst::IAttributeList*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API VstXmlPreset::addRef()
{
    return static_cast<uint32>(++refCount);
}

uint32 PLUGIN_API VstXmlPreset::release()
{
    const int32 count = --refCount;
    if (count == 0) delete this;
    return static_cast<uint32>(count);
}

tresult PLUGIN_API VstXmlPreset::setFloat(AttrID id, double value)
{
    if (!id) return kInvalidArgument;
    // Appended to the element that getFloat reads, so nothing written is lost
    // behind a trailing comment of a document that came from a stream.
    tinyxml2::XMLElement* root = document ? document->FirstChildElement() : nullptr;
    if (!root) return kResultFalse;
    try
    {
        const AllocationReserve reserve;
        tinyxml2::XMLElement* element = document->NewElement(kElementName);
        char text[40];
        formatDouble(value, text);
        element->SetAttribute("id", id);
        element->SetAttribute("value", text);
        const bool inserted = root->InsertEndChild(element) != nullptr;
        if (reserve.spent())
        {
            incomplete = true;
            return kOutOfMemory;
        }
        return inserted ? kResultOk : kResultFalse;
    }
    catch (...)
    {
        incomplete = true;
        return kOutOfMemory;
    }
}

tresult PLUGIN_API VstXmlPreset::getFloat(AttrID id, double& value)
{
    if (!id) return kInvalidArgument;
    const tinyxml2::XMLElement* root = document ? document->FirstChildElement() : nullptr;
    if (!root) return kResultFalse;
    // The walk stops at the first node that is not an element: a comment or
    // text between entries hides everything after it.
    for (const tinyxml2::XMLNode* node = root->FirstChildElement(); node;
         node = node->NextSibling())
    {
        const tinyxml2::XMLElement* element = node->ToElement();
        if (!element) break;
        const char* key = element->Attribute("id");
        if (!key || std::strcmp(key, id) != 0) continue;
        return parseFiniteDouble(element->Attribute("value"), value) ? kResultOk : kResultFalse;
    }
    return kResultFalse;
}

tresult PLUGIN_API VstXmlPreset::setInt(AttrID, int64)
{
    return kNotImplemented;
}

tresult PLUGIN_API VstXmlPreset::getInt(AttrID, int64&)
{
    return kNotImplemented;
}

tresult PLUGIN_API VstXmlPreset::setString(AttrID, const Vst::TChar*)
{
    return kNotImplemented;
}

tresult PLUGIN_API VstXmlPreset::getString(AttrID, Vst::TChar*, uint32)
{
    return kNotImplemented;
}

tresult PLUGIN_API VstXmlPreset::setBinary(AttrID, const void*, uint32)
{
    return kNotImplemented;
}

tresult PLUGIN_API VstXmlPreset::getBinary(AttrID, const void*&, uint32&)
{
    return kNotImplemented;
}

} // namespace VstImpl
