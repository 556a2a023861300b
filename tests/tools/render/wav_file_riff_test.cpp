// The RIFF writer that the Windows build uses in place of libsndfile, read back through
// libsndfile: the same rate, channels and format, floats bit for bit, 24-bit integers rounded
// and clipped at full scale.

#include "tools/render/wav_file_riff.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace Vantle::Test
{
namespace
{

namespace fs = std::filesystem;
using Vantle::Tools::WavSampleFormat;

struct ReadBack
{
    SF_INFO info{};
    std::vector<float> interleaved;
};

ReadBack readWithSndfile(const fs::path& path)
{
    ReadBack result;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &result.info);
    if (file == nullptr) return result;
    // Integers are read as value / 2^23, the inverse of the writer's scaling.
    sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    result.interleaved.resize(std::size_t(result.info.frames * result.info.channels));
    sf_readf_float(file, result.interleaved.data(), result.info.frames);
    sf_close(file);
    return result;
}

class WavFileRiff : public ::testing::Test
{
protected:
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove(path, ignored);
    }

    // One file per test: CTest runs the tests side by side.
    const fs::path path =
        fs::temp_directory_path() /
        (std::string("vantle_riff_") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
};

// A ramp from -1.5 to 1.5 on the left, its mirror on the right: every format must keep the
// channels apart and in order, and integers must clip past full scale.
std::vector<float> ramp(std::size_t n, float sign)
{
    std::vector<float> samples(n);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = sign * (-1.5f + 3.f * float(i) / float(n - 1));
    return samples;
}

TEST_F(WavFileRiff, FloatSamplesReadBackBitForBit)
{
    const std::vector<float> left = ramp(5000, 1.f), right = ramp(5000, -1.f);
    ASSERT_EQ(
        Tools::writeStereoWavRiff(path.string(), left, right, 96000, WavSampleFormat::Float32), "");
    const ReadBack back = readWithSndfile(path);
    ASSERT_EQ(back.info.frames, 5000);
    EXPECT_EQ(back.info.channels, 2);
    EXPECT_EQ(back.info.samplerate, 96000);
    EXPECT_EQ(back.info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ(back.interleaved[2 * i], left[i]) << i;
        ASSERT_EQ(back.interleaved[2 * i + 1], right[i]) << i;
    }
}

TEST_F(WavFileRiff, IntegerSamplesRoundToTheNearestCodeAndClip)
{
    const std::vector<float> left = ramp(4001, 1.f), right = ramp(4001, -1.f);
    ASSERT_EQ(Tools::writeStereoWavRiff(path.string(), left, right, 44100, WavSampleFormat::Pcm24),
              "");
    const ReadBack back = readWithSndfile(path);
    ASSERT_EQ(back.info.frames, 4001);
    EXPECT_EQ(back.info.samplerate, 44100);
    EXPECT_EQ(back.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    const double lsb = 1.0 / 8388608.0;
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        for (const int channel : {0, 1})
        {
            const double written = channel == 0 ? left[i] : right[i];
            const double expected = std::clamp(written, -1.0, 1.0 - lsb);
            ASSERT_NEAR(back.interleaved[2 * i + channel], expected, 0.5 * lsb + 1e-12)
                << i << " channel " << channel;
        }
    }
}

TEST_F(WavFileRiff, RefusesWhatItCannotWrite)
{
    const std::vector<float> two(2, 0.f), three(3, 0.f);
    EXPECT_NE(Tools::writeStereoWavRiff(path.string(), two, three, 48000, WavSampleFormat::Pcm24),
              "");
    EXPECT_NE(Tools::writeStereoWavRiff(path.string(), two, two, 0, WavSampleFormat::Pcm24), "");
    EXPECT_NE(Tools::writeStereoWavRiff((path / "no" / "folder.wav").string(), two, two, 48000,
                                        WavSampleFormat::Float32),
              "");
}

} // namespace
} // namespace Vantle::Test
