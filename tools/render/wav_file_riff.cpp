/*
 * Writes a stereo WAV by hand. A 44-byte header is built in memory, then the samples are
 * interleaved left and right and encoded in fixed chunks, with each value written little-endian.
 * Each sample is either kept as its float bits or scaled to a clipped 24-bit integer. The function
 * returns an error text, or an empty string on success.
 */
#include "tools/render/wav_file_riff.h"

#include "tools/render/open_file.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace Vantle::Tools
{

namespace
{

// Writes the low byte first and keeps only the low 16 bits of value.
void put16(std::vector<unsigned char>& out, std::uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// Little-endian: 0x12345678 becomes the bytes 78 56 34 12.
void put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFFu);
    put16(out, value >> 16);
}

void putTag(std::vector<unsigned char>& out, const char* tag)
{
    // Copies exactly four characters, so every tag must be four long.
    out.insert(out.end(), tag, tag + 4);
}

// Full scale is 2^23; samples at or past it clip to the largest code of each sign.
std::int32_t toPcm24(float sample)
{
    // Scaled by 2^23 and rounded: 0.5 gives 4194304, while 1.0 gives 8388608, which is then
    // clipped to 8388607.
    const double scaled = std::nearbyint(double(sample) * 8388608.0);
    // The negated test also catches NaN, which fails every comparison and becomes 0, while values
    // at or above the top, +infinity included, become 8388607.
    if (!(scaled < 8388607.0)) return scaled >= 8388607.0 ? 8388607 : 0;
    // -1.0 maps exactly to -8388608 and needs no clipping; anything lower, -infinity included, is
    // clamped there.
    if (scaled < -8388608.0) return -8388608;
    return static_cast<std::int32_t>(scaled);
}

void putSample(std::vector<unsigned char>& out, float sample, WavSampleFormat format)
{
    if (format == WavSampleFormat::Float32)
    {
        std::uint32_t bits = 0;
        // Copies the float's bit pattern unchanged, so NaN and infinity are written as they are.
        std::memcpy(&bits, &sample, sizeof bits);
        put32(out, bits);
        return;
    }
    // A negative code becomes two's complement, and its low three bytes are kept: -1 is written as
    // FF FF FF.
    const auto code = static_cast<std::uint32_t>(toPcm24(sample));
    out.push_back(static_cast<unsigned char>(code));
    out.push_back(static_cast<unsigned char>(code >> 8));
    out.push_back(static_cast<unsigned char>(code >> 16));
}

} // namespace

std::string writeStereoWavRiff(const std::string& path, std::span<const float> left,
                               std::span<const float> right, int32_t rate, WavSampleFormat format)
{
    if (left.size() != right.size()) return "the two channels differ in length";
    if (rate <= 0) return "the sample rate must be positive";
    const bool isFloat = format == WavSampleFormat::Float32;
    const std::uint32_t bytesPerSample = isFloat ? 4 : 3;
    const std::uint32_t blockAlign = 2 * bytesPerSample;
    // Example: 240000 frames of 24-bit stereo take 240000 × 6 = 1440000 bytes.
    const std::uint64_t dataBytes = std::uint64_t(left.size()) * blockAlign;
    // The RIFF size field counts everything after itself in 32 bits.
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - 36u)
        return "the render is too long for a WAV file";

    std::vector<unsigned char> header;
    putTag(header, "RIFF");
    // The 36 bytes are "WAVE" (4), the fmt chunk with its header (8 + 16) and the data chunk
    // header (8).
    put32(header, static_cast<std::uint32_t>(36 + dataBytes));
    putTag(header, "WAVE");
    putTag(header, "fmt ");
    put32(header, 16);
    put16(header, isFloat ? 3 : 1); // WAVE_FORMAT_IEEE_FLOAT or WAVE_FORMAT_PCM
    put16(header, 2);
    put32(header, static_cast<std::uint32_t>(rate));
    // Bytes per second: 48000 Hz × 6 bytes per frame = 288000.
    put32(header, static_cast<std::uint32_t>(rate) * blockAlign);
    put16(header, blockAlign);
    put16(header, 8 * bytesPerSample);
    putTag(header, "data");
    put32(header, static_cast<std::uint32_t>(dataBytes));

    OwnedFile file(openFile(path, "wb"));
    if (!file) return "cannot open the file for writing";
    if (std::fwrite(header.data(), 1, header.size(), file.get()) != header.size())
        return "writing the file failed";

    constexpr std::size_t kChunk = 4096;
    std::vector<unsigned char> bytes;
    bytes.reserve(kChunk * blockAlign);
    for (std::size_t at = 0; at < left.size(); at += kChunk)
    {
        const std::size_t n = std::min(kChunk, left.size() - at);
        bytes.clear();
        for (std::size_t k = 0; k < n; ++k)
        {
            putSample(bytes, left[at + k], format);
            putSample(bytes, right[at + k], format);
        }
        if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
            return "writing the file failed";
    }
    // The pointer is released so the deleter does not close again, and the result of fclose is
    // checked because buffered bytes may fail to reach the file only then.
    if (std::fclose(file.release()) != 0) return "closing the file failed";
    return {};
}

} // namespace Vantle::Tools
