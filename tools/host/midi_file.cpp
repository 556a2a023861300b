/*
 * Loads a Standard MIDI File from a UTF-8 path into a Performance. It checks that a regular file
 * exists, reads its bytes under a size cap, and passes them to parseMidiFile. Each failure becomes
 * a message that names the path.
 */
#include "tools/host/midi_file.h"

#include "tools/host/midi_file_parser.h"

#include "vst/utf8_text.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace Vantle::Host
{

namespace
{

// Far beyond any performance; keeps a mistaken path from filling the memory.
constexpr std::size_t kMaxFileBytes = 64u << 20;

bool readBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 when the size cannot be found, which counts as unreadable.
    if (size < 0) return false;
    if (static_cast<std::size_t>(size) > kMaxFileBytes)
    {
        // An oversized file is not read at all; the buffer is sized one byte past the cap, so the
        // caller's size check reports it as too large rather than unreadable.
        bytes.resize(kMaxFileBytes + 1);
        return true;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    return static_cast<bool>(in);
}

} // namespace

std::optional<Performance> readMidiFile(const std::string& path, std::string& error)
{
    // The path is UTF-8; the file system takes it as such on every system.
    const std::filesystem::path file = PluginBase::pathFromUtf8(path);
    std::error_code failure;
    // A missing path, a folder or a failed query all end here; passing the error_code keeps the
    // check from throwing.
    if (!std::filesystem::is_regular_file(file, failure))
    {
        error = "no MIDI file at '" + path + "'";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    if (!readBytes(file, bytes))
    {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    if (bytes.size() > kMaxFileBytes)
    {
        error = "'" + path + "' is too large for a MIDI file";
        return std::nullopt;
    }
    MidiFileParse parse = parseMidiFile(bytes);
    // error is written only when the parse fails, and it carries the parser's own reason in
    // brackets.
    if (!parse.performance)
        error = "'" + path + "' is not a readable Standard MIDI File (" + parse.error + ")";
    return std::move(parse.performance);
}

} // namespace Vantle::Host
