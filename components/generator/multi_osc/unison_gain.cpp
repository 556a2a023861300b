#include "components/generator/multi_osc/unison_gain.h"

#include "dsp/scalar_math.h"

#include <cmath>
#include <cstdint>

namespace Tolvek::Components::Generator::MultiOsc
{

namespace
{

constexpr std::size_t kGainColumns = 10;

// Column c is density c + 1; the last column repeats density 9 so a lookup at 9 can still
// read one column beyond its own.
constexpr std::array<std::array<float, kGainColumns>, UnisonGain::kGroupCount> kGainTable{{
    {1.f, 0.f, 1.f / 3.f, 0.f, 1.f / 5.f, 0.f, 1.f / 7.f, 0.f, 1.f / 9.f, 1.f / 9.f},
    {0.f, 1.f / 2.f, 1.f / 3.f, 1.f / 4.f, 1.f / 5.f, 1.f / 6.f, 1.f / 7.f, 1.f / 8.f, 1.f / 9.f,
     1.f / 9.f},
    {0.f, 0.f, 0.f, 1.f / 4.f, 1.f / 5.f, 1.f / 6.f, 1.f / 7.f, 1.f / 8.f, 1.f / 9.f, 1.f / 9.f},
    {0.f, 0.f, 0.f, 0.f, 0.f, 1.f / 6.f, 1.f / 7.f, 1.f / 8.f, 1.f / 9.f, 1.f / 9.f},
    {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f / 8.f, 1.f / 9.f, 1.f / 9.f},
}};

constexpr std::size_t kLoudnessEntries = 82;

// Level of the unnormalised voice sum in dB, entry j at density 1 + j / 10; the last entry
// repeats the end. At whole densities d it is -10 log10(2 d), the power of d unrelated voices
// at 1/d each less 3 dB; in between it follows the crossfade.
constexpr std::array<float, kLoudnessEntries> kLoudnessDb{
    -3.01f,  -3.91f,  -4.81f,  -5.73f,  -6.58f,  -7.27f,  -7.71f,  -7.76f,  -7.45f,  -6.83f,
    -6.02f,  -6.31f,  -6.58f,  -6.84f,  -7.07f,  -7.27f,  -7.45f,  -7.60f,  -7.70f,  -7.76f,
    -7.77f,  -8.20f,  -8.59f,  -8.94f,  -9.21f,  -9.41f,  -9.52f,  -9.54f,  -9.45f,  -9.29f,
    -9.03f,  -9.22f,  -9.35f,  -9.50f,  -9.63f,  -9.75f,  -9.83f,  -9.90f,  -9.96f,  -9.99f,
    -10.00f, -10.28f, -10.53f, -10.73f, -10.90f, -11.02f, -11.09f, -11.09f, -11.04f, -10.94f,
    -10.80f, -10.91f, -11.04f, -11.12f, -11.21f, -11.29f, -11.35f, -11.40f, -11.44f, -11.45f,
    -11.47f, -11.65f, -11.86f, -12.00f, -12.13f, -12.22f, -12.25f, -12.26f, -12.22f, -12.15f,
    -12.04f, -12.13f, -12.23f, -12.30f, -12.38f, -12.42f, -12.47f, -12.51f, -12.53f, -12.55f,
    -12.56f, -12.57f};

// Built on first use, which is a constructor on a set-up thread, never the audio thread.
const std::array<float, kLoudnessEntries>& loudness()
{
    static const std::array<float, kLoudnessEntries> table = []
    {
        std::array<float, kLoudnessEntries> linear{};
        for (std::size_t j = 0; j < kLoudnessEntries; ++j)
            linear[j] = std::pow(10.f, kLoudnessDb[j] / 20.f);
        return linear;
    }();
    return table;
}

// Linear interpolation in a row of n entries at a in 0..1; the last entry only serves as
// the right neighbour of the one before it.
template <std::size_t N>
float lookup(const std::array<float, N>& row, float a) noexcept
{
    const float p = a * static_cast<float>(N - 2);
    const auto i = static_cast<std::size_t>(p);
    return row[i] + (p - std::floor(p)) * (row[i + 1] - row[i]);
}

} // namespace

UnisonGain::UnisonGain() noexcept
{
    recompute();
}

bool UnisonGain::setValue(float density) noexcept
{
    density = Dsp::clamp(density, kMinimum, kMaximum);
    if (!Dsp::differs(density, voiceDensity)) return false;
    voiceDensity = density;
    recompute();
    return true;
}

void UnisonGain::recompute() noexcept
{
    const auto& levels = loudness();
    const float a = (voiceDensity - 1.f) * 0.125f;
    loudnessNorm = levels[kLoudnessEntries - 1] / lookup(levels, a);
    for (std::size_t k = 0; k < kGroupCount; ++k)
        gains[k] = lookup(kGainTable[k], a) * loudnessNorm;
}

} // namespace Tolvek::Components::Generator::MultiOsc
