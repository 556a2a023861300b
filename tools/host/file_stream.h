#pragma once

// An IBStream over a file, for saving the processor's state straight to disk and handing a
// saved file back to the processor and the controller. [ui]

#include "tools/vsthost/host_object.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/smartpointer.h"

#include <cstdio>
#include <string>

namespace Vantle::Host
{

class FileStream : public VstHost::HostObject<Steinberg::IBStream>
{
public:
    enum class Mode
    {
        Read,
        Write, // created or truncated
    };

    // Null with a message in error when the file cannot be opened.
    static Steinberg::IPtr<FileStream> open(const std::string& path, Mode mode, std::string& error);
    ~FileStream() override;

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                       Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

    // Flushes and closes; false when the data did not all reach the disk.
    bool close();

private:
    explicit FileStream(std::FILE* file)
        : file(file)
    {
    }

    std::FILE* file;
    bool writeFailed = false;
};

} // namespace Vantle::Host
