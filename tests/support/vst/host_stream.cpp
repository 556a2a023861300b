/*
 * Serves a byte vector through IBStream, with one cursor shared by read, write, seek and tell.
 * Reads are counted and cut to readChunk bytes, and writes are cut at writeLimit, so a test can
 * act as a host that gives short reads or a stream that fills up.
 */
#include "tests/support/vst/host_stream.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

namespace Vantle::Test
{

tresult PLUGIN_API HostStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    ++reads;
    // The count is zeroed before any check, so a rejected call still reports 0 bytes.
    if (numBytesRead) *numBytesRead = 0;
    if (!buffer || numBytes < 0) return kInvalidArgument;
    // A cursor past the end, which seek allows, leaves nothing to read instead of wrapping the
    // subtraction.
    const std::size_t left = data.size() - std::min(cursor, data.size());
    const auto count = std::min({static_cast<std::size_t>(numBytes), left,
                                 static_cast<std::size_t>(std::max(readChunk, int32(0)))});
    if (count > 0) std::memcpy(buffer, data.data() + cursor, count);
    cursor += count;
    if (numBytesRead) *numBytesRead = static_cast<int32>(count);
    return kResultOk;
}

tresult PLUGIN_API HostStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten) *numBytesWritten = 0;
    if (!buffer || numBytes < 0) return kInvalidArgument;
    const std::size_t room = writeLimit - std::min(cursor, writeLimit);
    const auto count = std::min(static_cast<std::size_t>(numBytes), room);
    // Writing past the end grows the data; after a seek beyond it, resize fills the gap with
    // zeros.
    if (data.size() < cursor + count) data.resize(cursor + count);
    if (count > 0) std::memcpy(data.data() + cursor, buffer, count);
    cursor += count;
    if (numBytesWritten) *numBytesWritten = static_cast<int32>(count);
    // A write cut short by writeLimit keeps the bytes that fit and answers kResultFalse.
    return count == static_cast<std::size_t>(numBytes) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API HostStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = static_cast<int64>(cursor);
    else if (mode == kIBSeekEnd)
        base = static_cast<int64>(data.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    const int64 target = base + pos;
    // Any mode may move past the end; only a negative target is refused, and it leaves the cursor
    // where it was.
    if (target < 0) return kResultFalse;
    cursor = static_cast<std::size_t>(target);
    if (result) *result = target;
    return kResultOk;
}

tresult PLUGIN_API HostStream::tell(int64* pos)
{
    if (!pos) return kInvalidArgument;
    *pos = static_cast<int64>(cursor);
    return kResultOk;
}

std::vector<char> lengthWordBytes(std::int32_t word)
{
    const auto u = static_cast<std::uint32_t>(word);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
            static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

std::vector<char> stateStreamBytes(std::string_view text)
{
    std::vector<char> bytes = lengthWordBytes(static_cast<std::int32_t>(text.size() + 1));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back('\0');
    return bytes;
}

} // namespace Vantle::Test
