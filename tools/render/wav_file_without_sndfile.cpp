// writeStereoWav where the build has no libsndfile (Windows): the RIFF writer.

#include "tools/render/wav_file.h"
#include "tools/render/wav_file_riff.h"

namespace Vantle::Tools
{

std::string writeStereoWav(const std::string& path, std::span<const float> left,
                           std::span<const float> right, int32_t rate, WavSampleFormat format)
{
    return writeStereoWavRiff(path, left, right, rate, format);
}

} // namespace Vantle::Tools
