#pragma once

// An IBStream over bytes in memory, as a host hands one to getState/setState: how a host
// carries the processor's state to the controller and compares two states. It can also show
// the faults real host streams show: a write capacity after which writes come up short, and
// reads that deliver at most a few bytes per call. [ui]

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantle::VstHost
{

class MemoryStream : public HostObject<Steinberg::IBStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<char> bytes)
        : data(std::move(bytes))
    {
    }
    explicit MemoryStream(std::string_view bytes)
        : data(bytes.begin(), bytes.end())
    {
    }

    // Reads copy what is there from the cursor (at most the read chunk) and report the
    // count; kResultOk even when nothing is left, as hosts' streams do. Writes beyond the
    // write limit are cut short and answer kResultFalse with the count actually written;
    // kOutOfMemory when the bytes cannot be held.
    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                       Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

    void setWriteLimit(std::size_t bytes) { writeLimit = bytes; }
    void setReadChunk(Steinberg::int32 bytes) { readChunk = bytes; }
    void rewind() { cursor = 0; }

    const std::vector<char>& bytes() const { return data; }
    std::size_t position() const { return cursor; }

private:
    std::vector<char> data;
    std::size_t cursor = 0;
    std::size_t writeLimit = std::numeric_limits<std::size_t>::max();
    Steinberg::int32 readChunk = std::numeric_limits<Steinberg::int32>::max();
};

} // namespace Vantle::VstHost
