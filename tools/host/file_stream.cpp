/*
 * Wraps a C stdio file in an IBStream. open checks that the path is a regular file before wrapping
 * it. read and write pass straight to fread and fwrite, while seek and tell map onto fseeko and
 * ftello. A short write or a failed fclose sets writeFailed, and close reports that flag, so a
 * caller that saved state learns whether every byte arrived. The destructor calls close, so a
 * stream left open is still closed.
 */
#include "tools/host/file_stream.h"

#include "tools/render/open_file.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <sys/stat.h>

using namespace Steinberg;

namespace Vantle::Host
{

IPtr<FileStream> FileStream::open(const std::string& path, Mode mode, std::string& error)
{
    // Write mode uses "wb", so an existing file is truncated before anything is written to it.
    std::FILE* file = Tools::openFile(path, mode == Mode::Read ? "rb" : "wb");
    if (!file)
    {
        error = std::strerror(errno);
        return nullptr;
    }
    // fopen opens a folder for reading on Linux; its reads would only fail later.
    struct stat info
    {
    };
    // A failed fstat is treated like a non-regular file, and the file is closed before returning
    // so its handle is not kept.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
    {
        std::fclose(file);
        error = "not a regular file";
        return nullptr;
    }
    auto* stream = new (std::nothrow) FileStream(file);
    if (!stream)
    {
        std::fclose(file);
        error = "out of memory";
        return nullptr;
    }
    return owned(stream);
}

FileStream::~FileStream()
{
    close();
}

bool FileStream::close()
{
    // A second close, such as the destructor's after an explicit one, only repeats the earlier
    // result.
    if (!file) return !writeFailed;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    // A failed fclose can mean buffered data never reached the file, so it sets the same flag a
    // short write sets.
    writeFailed = writeFailed || !closed;
    return !writeFailed;
}

tresult PLUGIN_API FileStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    // The count is zeroed first, so callers see zero on every early return.
    if (numBytesRead) *numBytesRead = 0;
    if (!buffer || numBytes < 0) return kInvalidArgument;
    if (!file) return kResultFalse;
    const std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(numBytes), file);
    if (numBytesRead) *numBytesRead = static_cast<int32>(count);
    // A short count at end of file still answers kResultOk; only a stream error gives
    // kResultFalse.
    return std::ferror(file) ? kResultFalse : kResultOk;
}

tresult PLUGIN_API FileStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten) *numBytesWritten = 0;
    if (!buffer || numBytes < 0) return kInvalidArgument;
    if (!file) return kResultFalse;
    const std::size_t count = std::fwrite(buffer, 1, static_cast<std::size_t>(numBytes), file);
    if (numBytesWritten) *numBytesWritten = static_cast<int32>(count);
    if (count == static_cast<std::size_t>(numBytes)) return kResultOk;
    writeFailed = true;
    return kResultFalse;
}

tresult PLUGIN_API FileStream::seek(int64 pos, int32 mode, int64* result)
{
    if (!file) return kResultFalse;
    int whence = SEEK_SET;
    if (mode == kIBSeekCur)
        whence = SEEK_CUR;
    else if (mode == kIBSeekEnd)
        whence = SEEK_END;
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    // An unknown mode was already rejected; the new position is read back with ftello, so result
    // shows where the file actually stands.
    if (fseeko(file, static_cast<off_t>(pos), whence) != 0) return kResultFalse;
    if (result) *result = static_cast<int64>(ftello(file));
    return kResultOk;
}

tresult PLUGIN_API FileStream::tell(int64* pos)
{
    if (!pos) return kInvalidArgument;
    if (!file) return kResultFalse;
    *pos = static_cast<int64>(ftello(file));
    return kResultOk;
}

} // namespace Vantle::Host
