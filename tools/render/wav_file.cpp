/*
 * Writes two equal-length float channels to a stereo WAV through libsndfile. It interleaves them
 * chunk by chunk into one buffer and returns an error text, or an empty string on success.
 */
#include "tools/render/wav_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace Vantle::Tools
{

namespace
{
struct CloseFile
{
    void operator()(SNDFILE* file) const noexcept { sf_close(file); }
};
} // namespace

std::string writeStereoWav(const std::string& path, std::span<const float> left,
                           std::span<const float> right, int32_t rate, WavSampleFormat format)
{
    if (left.size() != right.size()) return "the two channels differ in length";
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format =
        SF_FORMAT_WAV | (format == WavSampleFormat::Float32 ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_24);
    // The format is checked before opening, so an impossible rate or format combination leaves no
    // file behind.
    if (!sf_format_check(&info)) return "libsndfile cannot write this format";
    std::unique_ptr<SNDFILE, CloseFile> file(sf_open(path.c_str(), SFM_WRITE, &info));
    // With no file handle, sf_strerror(nullptr) reports the error from the failed open.
    if (!file) return sf_strerror(nullptr);
    // Integer samples past full scale are clipped rather than wrapped round.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

    constexpr std::size_t kChunk = 4096;
    // Holds one chunk of left/right pairs, reused for every chunk.
    std::vector<float> interleaved(2 * kChunk);
    for (std::size_t at = 0; at < left.size(); at += kChunk)
    {
        // The last chunk may be short: 10000 frames go out as 4096, 4096 and 1808.
        const std::size_t n = std::min(kChunk, left.size() - at);
        for (std::size_t k = 0; k < n; ++k)
        {
            interleaved[2 * k] = left[at + k];
            interleaved[2 * k + 1] = right[at + k];
        }
        const auto frames = static_cast<sf_count_t>(n);
        if (sf_writef_float(file.get(), interleaved.data(), frames) != frames)
            return sf_strerror(file.get());
    }
    // The pointer is released first so the deleter does not close a second time, and the result of
    // sf_close is checked because closing can still fail. Every earlier return leaves the closing
    // to the deleter.
    if (sf_close(file.release()) != 0) return "closing the file failed";
    return {};
}

} // namespace Vantle::Tools
