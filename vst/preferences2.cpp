/*
 * Keeps per-user settings as a two-level JSON object (section, then key, then value) in one file.
 * open builds the path and calls load. load makes sure the folders and the file exist, reads the
 * whole text, and marks the document file-backed only when it parses as an object. Gets and sets
 * then work on the in-memory document, and save rewrites the file only when it is file-backed. A
 * null Impl, left by a failed allocation, makes every call return false or do nothing.
 */
#include "vst/preferences2.h"
#include "vst/platform_helpers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>
#include <utility>

namespace PluginBase
{
namespace
{

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Written only when nothing of that name exists; it parses as an empty object, so a newly created
// file is file-backed at once.
constexpr std::string_view kInitialContent = "{}\n";
constexpr std::string_view kExtension = ".txt";

// Writing the document back recurses once per level of nesting; a
// hand-edited file nested deeper than any setting needs could exhaust the
// stack of the host's UI thread, so such a file is left alone.
constexpr int kMaxNesting = 128;

// Counts bracket depth outside string literals only, tracking backslash escapes: in {"a":"{\"["}
// the depth never passes 1. Closers may drive the depth negative; only reaching the limit matters.
bool nestingWithin(std::string_view text, int limit) noexcept
{
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            // With a limit of 128, the 129th unclosed opening bracket returns false before any
            // parsing is tried.
            if (++depth > limit) return false;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

bool isBlank(std::string_view text) noexcept
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The document a file holds, or null when it is not an object we may
// rewrite. An empty (or blank) file holds nothing to lose: an empty object.
Json parseDocument(std::string_view text)
{
    // A blank file becomes an empty object, so load marks it file-backed and save may fill it.
    if (isBlank(text)) return Json::object();
    if (!nestingWithin(text, kMaxNesting)) return nullptr;
    // With exceptions off, malformed text yields a discarded value instead of throwing.
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) return nullptr;
    return parsed;
}

// Null before any file is read (root is null), for a missing section or key, and for a section
// that is not an object.
const Json* findEntry(const Json& root, std::string_view section, std::string_view key)
{
    if (!root.is_object()) return nullptr;
    const auto sectionIt = root.find(section);
    if (sectionIt == root.end() || !sectionIt->is_object()) return nullptr;
    const auto keyIt = sectionIt->find(key);
    if (keyIt == sectionIt->end()) return nullptr;
    return &*keyIt;
}

bool setEntry(Json& root, std::string_view section, std::string_view key, Json value)
{
    // A null root (no usable file) becomes an object so sets still work in memory; save still
    // skips it because fileBacked stays false.
    if (root.is_null()) root = Json::object();
    if (!root.is_object()) return false;
    // operator[] inserts a missing section as null, which the next line turns into an object.
    Json& target = root[std::string(section)];
    if (target.is_null()) target = Json::object();
    if (!target.is_object()) return false;
    target[std::string(key)] = std::move(value);
    return true;
}

} // namespace

struct Preferences2::Impl
{
    std::string path;
    Json root;               // null until a file is read
    bool fileBacked = false; // root came from the file, so save may replace it
};

std::shared_ptr<IPreferences> Preferences2::create(std::string_view maker, std::string_view product)
{
    auto preferences = std::make_shared<Preferences2>();
    preferences->open(maker, product, "preferences");
    return preferences;
}

std::string Preferences2::makePath(std::string_view maker, std::string_view product,
                                   std::string_view name)
{
    const std::string folder = getRoamingAppDataFolder();
    // No per-user folder gives an empty path, and ensureFile then refuses.
    if (folder.empty()) return {};
    std::string fileName(name);
    fileName += kExtension;
    return pathToUtf8(pathFromUtf8(folder) / pathFromUtf8(maker) / pathFromUtf8(product) /
                      pathFromUtf8(fileName));
}

Preferences2::Preferences2() noexcept
    : impl(new (std::nothrow) Impl)
{
}

Preferences2::~Preferences2() = default;

bool Preferences2::open(std::string_view maker, std::string_view product, std::string_view name)
{
    if (!impl) return false;
    impl->path = makePath(maker, product, name);
    return load();
}

bool Preferences2::load()
{
    if (!impl) return false;
    // Cleared first so a failed reload cannot keep the save permission of an earlier read.
    impl->fileBacked = false;
    if (!ensureFile()) return false;

    std::error_code error;
    const fs::path file = pathFromUtf8(impl->path);
    // A directory or other non-regular entry at the path is not read and leaves the document
    // unbacked.
    if (!fs::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only a hard read error fails here; reaching end of file is the normal end of the read.
    if (in.bad()) return false;

    impl->root = parseDocument(text);
    // parseDocument returns either an object or null, so this is true only for a usable file.
    impl->fileBacked = impl->root.is_object();
    return impl->fileBacked;
}

bool Preferences2::ensureFile()
{
    if (!impl || impl->path.empty()) return false;
    const fs::path file = pathFromUtf8(impl->path);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) return false;

    // A file already there, or one another instance is creating, stays as it is.
    createNewFile(impl->path, kInitialContent);
    return true;
}

bool Preferences2::getString(std::string_view section, std::string_view key,
                             std::string& value) const
{
    if (!impl) return false;
    const Json* entry = findEntry(impl->root, section, key);
    if (entry == nullptr || !entry->is_string()) return false;
    value = entry->get_ref<const std::string&>();
    return true;
}

bool Preferences2::getNumber(std::string_view section, std::string_view key, double& value) const
{
    if (!impl) return false;
    const Json* entry = findEntry(impl->root, section, key);
    if (entry == nullptr || !entry->is_number()) return false;
    // Integer members count as numbers too and are converted to double.
    value = entry->get<double>();
    return true;
}

bool Preferences2::setString(std::string_view section, std::string_view key, std::string_view value)
{
    if (!impl) return false;
    return setEntry(impl->root, section, key, Json(std::string(value)));
}

bool Preferences2::setNumber(std::string_view section, std::string_view key, double value)
{
    if (!impl || !std::isfinite(value)) return false;
    return setEntry(impl->root, section, key, Json(value));
}

void Preferences2::save()
{
    // An unbacked document returns here and never reaches the file, so unreadable content is kept.
    if (!impl || !impl->fileBacked) return;
    // Invalid UTF-8 handed to a set is written as U+FFFD instead of throwing.
    const std::string text =
        impl->root.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
    // trunc replaces the whole file with the full document.
    std::ofstream out(pathFromUtf8(impl->path), std::ios::binary | std::ios::trunc);
    if (!out) return;
    out << text;
}

} // namespace PluginBase
