/*
 * An IBStream over a byte vector, with one cursor shared by read, write, seek and tell. Reads copy
 * from the cursor, limited by the bytes left and by the read chunk. Writes grow the vector up to
 * the write limit. seek may place the cursor anywhere from zero upward, even past the end.
 */
#include "tools/vsthost/memory_stream.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

namespace Vantle::VstHost
{

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead) *numBytesRead = 0;
    if (!buffer || numBytes < 0) return kInvalidArgument;
    // min clamps a cursor that is past the end, so left is zero rather than wrapping around.
    const std::size_t left = data.size() - std::min(cursor, data.size());
    // A negative read chunk counts as zero, so every read then delivers nothing. With 10 bytes
    // left, a request of 8 and a chunk of 3, count is 3.
    const auto count = std::min({static_cast<std::size_t>(numBytes), left,
                                 static_cast<std::size_t>(std::max(readChunk, int32(0)))});
    if (count > 0) std::memcpy(buffer, data.data() + cursor, count);
    cursor += count;
    if (numBytesRead) *numBytesRead = static_cast<int32>(count);
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten) *numBytesWritten = 0;
    if (!buffer || numBytes < 0) return kInvalidArgument;
    // room is zero once the cursor is at or beyond the write limit, so the write delivers nothing
    // and answers kResultFalse.
    const std::size_t room = writeLimit - std::min(cursor, writeLimit);
    const auto count = std::min(static_cast<std::size_t>(numBytes), room);
    // The plug-in calls from its own code: not even a failed allocation may escape.
    try
    {
        // A write after a seek past the end also grows the vector; resize zero-fills the gap
        // between the old end and the cursor.
        if (data.size() < cursor + count) data.resize(cursor + count);
    }
    catch (...)
    {
        return kOutOfMemory;
    }
    if (count > 0) std::memcpy(data.data() + cursor, buffer, count);
    cursor += count;
    if (numBytesWritten) *numBytesWritten = static_cast<int32>(count);
    return count == static_cast<std::size_t>(numBytes) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = static_cast<int64>(cursor);
    else if (mode == kIBSeekEnd)
        base = static_cast<int64>(data.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    const int64 target = base + pos;
    // Only a negative target is refused; a target past the end is kept, and reads there return
    // nothing.
    if (target < 0) return kResultFalse;
    cursor = static_cast<std::size_t>(target);
    if (result) *result = target;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos)
{
    if (!pos) return kInvalidArgument;
    *pos = static_cast<int64>(cursor);
    return kResultOk;
}

} // namespace Vantle::VstHost
