#pragma once

// Two-level per-user settings (section, then key) kept in one file. Texts
// are UTF-8. Gets answer true and write `value` only when the entry exists
// with the asked type; sets change the document in memory and answer
// whether they did; save writes the document. UI thread only.

#include <string>
#include <string_view>

namespace PluginBase
{

class IPreferences
{
public:
    virtual bool getString(std::string_view section, std::string_view key,
                           std::string& value) const = 0;
    virtual bool getNumber(std::string_view section, std::string_view key, double& value) const = 0;
    virtual bool setString(std::string_view section, std::string_view key,
                           std::string_view value) = 0;
    virtual bool setNumber(std::string_view section, std::string_view key, double value) = 0;
    virtual void save() = 0;
    virtual ~IPreferences() = default;
};

} // namespace PluginBase
