#pragma once

// An IBStream over bytes in memory: how the host carries the processor's state to the
// controller, and compares two states. [ui]

#include "tools/host/host_object.h"

#include "pluginterfaces/base/ibstream.h"

#include <vector>

namespace Vantle::Host
{

class MemoryStream : public HostObject<Steinberg::IBStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<char> bytes)
        : data(std::move(bytes))
    {
    }

    // Reads what is there from the cursor and report the count (kResultOk even when nothing
    // is left, as hosts' streams do).
    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                       Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

    const std::vector<char>& bytes() const { return data; }
    void rewind() { cursor = 0; }

private:
    std::vector<char> data;
    std::size_t cursor = 0;
};

} // namespace Vantle::Host
