#pragma once

// writeStereoWav without libsndfile, for builds that lack it (Windows): the RIFF file written
// directly, in the same formats and by the same rules (24-bit integers clipped at full scale,
// 32-bit floats unchanged), as a plain WAV: a WAVE_FORMAT_PCM or WAVE_FORMAT_IEEE_FLOAT
// "fmt " chunk and one "data" chunk.

#include "tools/render/wav_file.h"

namespace Vantle::Tools
{

std::string writeStereoWavRiff(const std::string& path, std::span<const float> left,
                               std::span<const float> right, int32_t rate, WavSampleFormat format);

} // namespace Vantle::Tools
