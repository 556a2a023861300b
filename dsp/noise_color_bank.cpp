#include "dsp/noise_color_bank.h"

#include "dsp/scalar_math.h"

#include <cmath>

namespace Tolvek::Dsp
{

namespace
{

const float kLn10 = std::log(10.f);

} // namespace

NoiseColorBank::NoiseColorBank() noexcept
{
    // A band's weight is its distance in decades from 10 Hz, so the tilt is a fixed number of
    // dB per decade.
    for (std::size_t i = 0; i < kBandCount; ++i)
        weights_[i] = std::log10(kCentreHz[i]) - 1.f;
}

void NoiseColorBank::setSampleRate(float fs) noexcept
{
    for (std::size_t i = 0; i < kBandCount; ++i)
    {
        const float fc = kCentreHz[i];
        const float lower = kEdgeRatio * fc;
        bands_[i] =
            Filter::Butterworth(fs, Filter::Butterworth::kBandPass, 1, lower, fc * fc / lower);
        lanes_.a1[i] = bands_[i].a1(0);
        lanes_.a2[i] = bands_[i].a2(0);
        lanes_.b1[i] = bands_[i].b1(0);
        lanes_.b2[i] = bands_[i].b2(0);
    }
    bandPassSections_ = true;
    for (std::size_t i = 0; i < kBandCount; ++i)
        bandPassSections_ = bandPassSections_ && lanes_.b1[i] == 0.0 && lanes_.b2[i] == -1.0;
    reset();
    updateGains();
}

void NoiseColorBank::setColor(float color) noexcept
{
    color = clamp(color, -kMaxColor, kMaxColor);
    if (!differs(color, color_)) return;
    color_ = color;
    outputGain_ = std::pow(0.5f, (std::fabs(0.14f * color) - 0.92f * color) * 0.5f);
    updateGains();
}

void NoiseColorBank::updateGains() noexcept
{
    for (std::size_t i = 0; i < kBandCount; ++i)
    {
        bands_[i].setGain(std::exp(kLn10 * (color_ * -0.05f * weights_[i])));
        // Bands 1 and 3 enter the sum negated.
        lanes_.gain[i] = i % 2 == 0 ? bands_[i].outputGain() : -bands_[i].outputGain();
    }
}

} // namespace Tolvek::Dsp
