/*
 * Keeps typed attributes under their ids in a variant map. Each setter checks its arguments and
 * goes through store, and each getter goes through find, which answers only when the id holds the
 * type asked for. Every store also appends the id to order.
 */
#include "tests/support/vst/host_attribute_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::Test
{

template <class T>
const T* HostAttributeList::find(AttrID id) const
{
    // A null id is never stored, so it finds nothing.
    if (!id) return nullptr;
    const auto found = values.find(id);
    // get_if yields null when the id holds another type, so getInt on a value set with setFloat
    // gives kResultFalse.
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

template <class T>
tresult HostAttributeList::store(AttrID id, T value)
{
    // Storing again under an id replaces both its value and its type, and appends the id to order
    // once more.
    values[id] = std::move(value);
    order.emplace_back(id);
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setInt(AttrID id, int64 value)
{
    if (!id) return kInvalidArgument;
    return store(id, value);
}

tresult PLUGIN_API HostAttributeList::getInt(AttrID id, int64& value)
{
    const auto* stored = find<int64>(id);
    if (!stored) return kResultFalse;
    value = *stored;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setFloat(AttrID id, double value)
{
    if (!id) return kInvalidArgument;
    return store(id, value);
}

tresult PLUGIN_API HostAttributeList::getFloat(AttrID id, double& value)
{
    const auto* stored = find<double>(id);
    if (!stored) return kResultFalse;
    value = *stored;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setString(AttrID id, const TChar* string)
{
    if (!id || !string) return kInvalidArgument;
    return store(id, std::u16string(reinterpret_cast<const char16_t*>(string)));
}

tresult PLUGIN_API HostAttributeList::getString(AttrID id, TChar* string, uint32 sizeInBytes)
{
    if (!string) return kInvalidArgument;
    const auto* stored = find<std::u16string>(id);
    const uint32 units = sizeInBytes / sizeof(TChar);
    if (!stored || units == 0) return kResultFalse;
    // Leaves room for the terminating zero: sizeInBytes 10 is 5 units, so "hello world" comes back
    // as "hell".
    const auto count = std::min<size_t>(stored->size(), units - 1);
    std::memcpy(string, stored->data(), count * sizeof(TChar));
    string[count] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    // Null data with size 0 is accepted and stores an empty byte block.
    if (!id || (!data && sizeInBytes > 0)) return kInvalidArgument;
    const auto* bytes = static_cast<const char*>(data);
    return store(id, std::vector<char>(bytes, bytes + sizeInBytes));
}

tresult PLUGIN_API HostAttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    const auto* stored = find<std::vector<char>>(id);
    if (!stored) return kResultFalse;
    // Points into the list's own vector, which a later store under the same id replaces.
    data = stored->data();
    sizeInBytes = static_cast<uint32>(stored->size());
    return kResultOk;
}

} // namespace Vantle::Test
