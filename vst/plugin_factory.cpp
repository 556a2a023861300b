/*
 * A VST3 plug-in factory holding a fixed factory info and a list of registered classes, each with
 * narrow and UTF-16 class info, a create function and its context. registerClass terminates every
 * text field and derives the UTF-16 info once. Because of that, the getClassInfo calls only copy
 * stored entries out, and createInstance finds a class by its raw id. The factory is reference
 * counted, and the final release deletes it. Its destructor then calls forgetModuleFactory with
 * it.
 */
#include "vst/plugin_factory.h"

#include "vst/module_factory.h"

#include <cstring>
#include <new>

using namespace Steinberg;

namespace VstImpl
{

namespace
{

// A field filled to its end still reads as a terminated C string; a shorter text already ends
// earlier and is unchanged.
template <size_t N>
void terminate(char8 (&text)[N]) noexcept
{
    text[N - 1] = 0;
}

// Decodes one UTF-8 sequence at text; malformed input yields U+FFFD and
// consumes one byte so decoding always moves on.
char32_t decodeUtf8(const unsigned char*& text) noexcept
{
    const unsigned char lead = *text++;
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    // Example: lead 0xC3 then 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    }
    else
        return 0xFFFD;
    // Continuation bytes are read through p and text moves over them only on success, so a bad
    // sequence resumes right after the lead.
    const unsigned char* p = text;
    for (int i = 0; i < extra; ++i, ++p)
    {
        // A NUL terminator fails this test too, so a sequence cut short by the end of the text is
        // rejected without reading past it.
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (*p & 0x3F);
    }
    // Rejects overlong forms, values beyond U+10FFFF and the surrogate range. Example: 0xC0 0x80
    // gives 0, which is below the minimum 0x80.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0xFFFD;
    text = p;
    return code;
}

// Whole characters only: a surrogate pair that would not fit is left out, and
// the result is always terminated inside the field.
template <size_t N>
void utf8ToUtf16(char16 (&dest)[N], const char8* source) noexcept
{
    size_t out = 0;
    auto text = reinterpret_cast<const unsigned char*>(source);
    while (*text)
    {
        const char32_t code = decodeUtf8(text);
        if (code < 0x10000)
        {
            // One slot is always kept for the terminator, so out never reaches N.
            if (out + 1 >= N) break;
            dest[out++] = static_cast<char16>(code);
        }
        else
        {
            if (out + 2 >= N) break;
            // Example: U+1F600 gives v = 0xF600, then 0xD83D and 0xDE00.
            const char32_t v = code - 0x10000;
            dest[out++] = static_cast<char16>(0xD800 + (v >> 10));
            dest[out++] = static_cast<char16>(0xDC00 + (v & 0x3FF));
        }
    }
    // The rest of the field is zeroed, so it holds no stale bytes even when the loop stopped
    // early.
    std::memset(dest + out, 0, (N - out) * sizeof(char16));
}

} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info)
    : factoryInfo(info)
{
    terminate(factoryInfo.vendor);
    terminate(factoryInfo.url);
    terminate(factoryInfo.email);
}

CPluginFactory::~CPluginFactory()
{
    forgetModuleFactory(this);
}

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    // A class id already listed is refused, so createInstance, which takes the first match, never
    // meets two entries for one id.
    if (!create || isClassRegistered(FUID::fromTUID(info.cid))) return false;

    ClassEntry entry{info, {}, create, context};
    // Hosts read these fields as C strings; never hand out one without its end.
    terminate(entry.info.category);
    terminate(entry.info.name);
    terminate(entry.info.subCategories);
    terminate(entry.info.vendor);
    terminate(entry.info.version);
    terminate(entry.info.sdkVersion);

    PClassInfoW& w = entry.infoW;
    // The id, category and subcategories are copied as bytes because PClassInfoW keeps them in
    // 8-bit fields; only the name, vendor, version and SDK version become UTF-16.
    std::memcpy(w.cid, entry.info.cid, sizeof(TUID));
    w.cardinality = entry.info.cardinality;
    std::memcpy(w.category, entry.info.category, sizeof(w.category));
    utf8ToUtf16(w.name, entry.info.name);
    w.classFlags = entry.info.classFlags;
    std::memcpy(w.subCategories, entry.info.subCategories, sizeof(w.subCategories));
    utf8ToUtf16(w.vendor, entry.info.vendor);
    utf8ToUtf16(w.version, entry.info.version);
    utf8ToUtf16(w.sdkVersion, entry.info.sdkVersion);

    classes.push_back(entry);
    return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
    for (const ClassEntry& entry : classes)
        if (FUID::fromTUID(entry.info.cid) == cid) return true;
    return false;
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const
{
    if (index < 0 || static_cast<size_t>(index) >= classes.size()) return nullptr;
    return &classes[static_cast<size_t>(index)];
}

// Adds a reference only while the count is above zero, so an object whose final release has begun
// is never revived. A failed exchange reloads count and retries.
bool CPluginFactory::tryAddRef() noexcept
{
    uint32 count = refCount.load();
    while (count != 0)
        if (refCount.compare_exchange_weak(count, count + 1)) return true;
    return false;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid))
    {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return ++refCount;
}

uint32 PLUGIN_API CPluginFactory::release()
{
    const uint32 count = --refCount;
    // The count comes from the decrement itself, so exactly one caller sees 0 and deletes. The
    // value returned is never read from the deleted object.
    if (count == 0) delete this;
    return count;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info) return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(classes.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!entry || !info) return kInvalidArgument;
    *info = PClassInfo(entry->info.cid, entry->info.cardinality, entry->info.category,
                       entry->info.name);
    terminate(info->category);
    terminate(info->name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!entry || !info) return kInvalidArgument;
    *info = entry->info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!entry || !info) return kInvalidArgument;
    *info = entry->infoW;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    // obj is cleared before the other checks, so every failure below leaves the caller with null.
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid) return kInvalidArgument;

    for (const ClassEntry& entry : classes)
    {
        if (std::memcmp(entry.info.cid, cid, sizeof(TUID)) != 0) continue;
        FUnknown* instance = nullptr;
        try
        {
            instance = entry.create(entry.context);
        }
        catch (const std::bad_alloc&)
        {
            // No exception may cross the host call: std::bad_alloc becomes kOutOfMemory, anything
            // else becomes kInternalError, and a null instance is also reported as out of memory.
            return kOutOfMemory;
        }
        catch (...)
        {
            return kInternalError;
        }
        if (!instance) return kOutOfMemory;
        // The new object's own reference goes; the caller keeps the one that
        // queryInterface added, or nothing when the interface is not there.
        const tresult result = instance->queryInterface(iid, obj);
        instance->release();
        if (result != kResultOk)
        {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
    hostContext = context;
    return kResultOk;
}

} // namespace VstImpl
