#pragma once

// Writes a stereo render to a WAV file: through libsndfile (wav_file.cpp), or where the build
// has no libsndfile (Windows) through the RIFF writer of wav_file_riff.h.

#include <cstdint>
#include <span>
#include <string>

namespace Vantle::Tools
{

enum class WavSampleFormat
{
    Pcm24, // clipped at full scale
    Float32,
};

// Empty on success, otherwise what went wrong. Both channels must have the same length.
std::string writeStereoWav(const std::string& path, std::span<const float> left,
                           std::span<const float> right, int32_t rate, WavSampleFormat format);

} // namespace Vantle::Tools
