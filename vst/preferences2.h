#pragma once

// IPreferences over a JSON file <per-user folder>/<maker>/<product>/<name>.txt.
// The file is read once, when opened; a missing one is created holding "{}"
// and a line feed. save writes the whole document compact (sorted keys, no
// spaces, UTF-8, no final line feed), keeping members it does not know.
//
// A file that cannot be trusted (not JSON, not an object, nested absurdly
// deep) reads as empty and is never written by save, so nothing the user
// wrote is lost; a section that is not an object reads as absent and is not
// replaced by a set. No exception other than std::bad_alloc leaves here.

#include "vst/ipreferences.h"

#include <memory>
#include <string>
#include <string_view>

namespace PluginBase
{

class Preferences2 final : public IPreferences
{
public:
    // The file "preferences" of maker/product, opened (first created) now.
    static std::shared_ptr<IPreferences> create(std::string_view maker, std::string_view product);

    // Empty when the per-user folder is unknown: then no file is used at all
    // rather than one in the host's working folder.
    static std::string makePath(std::string_view maker, std::string_view product,
                                std::string_view name);

    Preferences2() noexcept;
    ~Preferences2() override;
    Preferences2(const Preferences2&) = delete;
    Preferences2& operator=(const Preferences2&) = delete;

    // Answers whether the file now backs the document (see load).
    bool open(std::string_view maker, std::string_view product, std::string_view name);

    // ensureFile, then reads and parses the file. True when the document came
    // from the file; false leaves an empty document that save keeps to itself.
    bool load();

    // Creates the folder chain and, when nothing of that name exists, the
    // file "{}\n". True when the folders exist.
    bool ensureFile();

    bool getString(std::string_view section, std::string_view key,
                   std::string& value) const override;
    bool getNumber(std::string_view section, std::string_view key, double& value) const override;
    bool setString(std::string_view section, std::string_view key, std::string_view value) override;
    // Refuses NaN and infinities: JSON cannot hold them.
    bool setNumber(std::string_view section, std::string_view key, double value) override;
    void save() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl; // null only when allocation failed: then all is a no-op
};

} // namespace PluginBase
