#pragma once

// The attribute list of a message between a plug-in's two halves, or a state document:
// values of four kinds under text keys; a value is found only under the kind it was set as.
// Remembers the order in which keys were set. [ui]

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/vst/ivstattributes.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Vantle::VstHost
{

class HostAttributeList : public HostObject<Steinberg::Vst::IAttributeList>
{
public:
    // Setters answer kInvalidArgument for a null key or value, kOutOfMemory when the value
    // cannot be stored.
    Steinberg::tresult PLUGIN_API setInt(AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt(AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat(AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat(AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString(AttrID id,
                                            const Steinberg::Vst::TChar* string) override;
    // Cut to fit sizeInBytes, always terminated; kInvalidArgument for a null buffer or one
    // without room for the terminator.
    Steinberg::tresult PLUGIN_API getString(AttrID id, Steinberg::Vst::TChar* string,
                                            Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary(AttrID id, const void* data,
                                            Steinberg::uint32 sizeInBytes) override;
    // data stays valid until the key is set again or the list is destroyed.
    Steinberg::tresult PLUGIN_API getBinary(AttrID id, const void*& data,
                                            Steinberg::uint32& sizeInBytes) override;

    bool contains(const std::string& id) const { return values.count(id) != 0; }
    // Every successful set, in call order (a key set twice shows twice).
    const std::vector<std::string>& setOrder() const { return order; }

private:
    using Value = std::variant<Steinberg::int64, double, std::u16string, std::vector<char>>;

    template <class T>
    const T* find(AttrID id) const;
    template <class T>
    Steinberg::tresult get(AttrID id, T& value) const;
    template <class Make>
    Steinberg::tresult store(AttrID id, Make make);

    std::map<std::string, Value> values;
    std::vector<std::string> order;
};

} // namespace Vantle::VstHost
