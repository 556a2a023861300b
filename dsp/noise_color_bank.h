#pragma once

// Tilts white noise with four band-passes (8, 120, 1600 and 20000 Hz) whose gains follow one
// colour from -10 (bright) to +10 (dark), with an output gain that keeps the loudness
// roughly level. The bands are held by value: a bank without a sample rate outputs silence.

#include "dsp/filter/butterworth.h"

#include <array>
#include <cstddef>

namespace Tolvek::Dsp
{

class NoiseColorBank
{
public:
    static constexpr std::size_t kBandCount = 4;
    static constexpr std::array<float, kBandCount> kCentreHz = {8.f, 120.f, 1600.f, 20000.f};
    // Lower band edge as a fraction of the centre; the upper edge is centre / kEdgeRatio.
    static constexpr float kEdgeRatio = 0.43f;
    static constexpr float kMaxColor = 10.f;

    NoiseColorBank() noexcept;

    // [ui] Redesigns the four bands for fs (their states start at zero), keeping the colour.
    void setSampleRate(float fs) noexcept;

    // [audio] Colour -10..10 (clamped); four exponentials when it changes.
    void setColor(float color) noexcept;

    // [audio] Clears the band states.
    void reset() noexcept
    {
        for (auto& band : bands_)
            band.reset();
    }

    // [audio] One coloured sample for one white sample; bands alternate in sign so their
    // overlapping skirts add up without a hole between the centres.
    float process(float white) noexcept
    {
        const float y0 = bands_[0].process(white);
        const float y1 = bands_[1].process(white);
        const float y2 = bands_[2].process(white);
        const float y3 = bands_[3].process(white);
        return (y0 - y1 + y2 - y3) * outputGain_;
    }

    float color() const noexcept { return color_; }
    float outputGain() const noexcept { return outputGain_; }
    const Filter::Butterworth& band(std::size_t i) const noexcept { return bands_[i]; }
    float weight(std::size_t i) const noexcept { return weights_[i]; }

private:
    void updateGains() noexcept;

    std::array<Filter::Butterworth, kBandCount> bands_{};
    std::array<float, kBandCount> weights_{};
    float color_ = 0.f;
    float outputGain_ = 1.f;
};

} // namespace Tolvek::Dsp
