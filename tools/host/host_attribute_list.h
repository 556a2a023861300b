#pragma once

// The attribute list of a message between the plug-in's two halves: values of four kinds
// under text keys; a value is found only under the kind it was set as. [ui]

#include "tools/host/host_object.h"

#include "pluginterfaces/vst/ivstattributes.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Vantle::Host
{

class HostAttributeList : public HostObject<Steinberg::Vst::IAttributeList>
{
public:
    Steinberg::tresult PLUGIN_API setInt(AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt(AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat(AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat(AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString(AttrID id,
                                            const Steinberg::Vst::TChar* string) override;
    // Cut to fit sizeInBytes, always terminated.
    Steinberg::tresult PLUGIN_API getString(AttrID id, Steinberg::Vst::TChar* string,
                                            Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary(AttrID id, const void* data,
                                            Steinberg::uint32 sizeInBytes) override;
    // data stays valid until the key is set again or the list is destroyed.
    Steinberg::tresult PLUGIN_API getBinary(AttrID id, const void*& data,
                                            Steinberg::uint32& sizeInBytes) override;

private:
    using Value = std::variant<Steinberg::int64, double, std::u16string, std::vector<char>>;

    template <class T>
    const T* find(AttrID id) const;
    Steinberg::tresult store(AttrID id, Value value);

    std::map<std::string, Value> values;
};

} // namespace Vantle::Host
