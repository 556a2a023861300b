#pragma once

// Feed-forward comb: each channel adds a linearly interpolated copy of its input delayed by
// half a period of the cutoff, so the first notch (or, with the right channel inverted, the
// first peak) sits at the cutoff. The delay lines are part of the kernel (2 KiB a channel).

#include "dsp/filter/base.h"
#include "dsp/filter/lanes.h"
#include "dsp/scalar_math.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Tolvek::Dsp::Filter
{

template <int Channels = 2>
class Kamm final : public Base
{
    static_assert(Channels >= 1 && Channels <= 4, "a lane vector holds four channels");

public:
    static constexpr int32_t kLineLength = 256;
    static constexpr float kMaxDelay = static_cast<float>(kLineLength - 1);

    // Modes 0 and 2 use the whole delay only, 1 and 3 interpolate the fraction;
    // modes 2 and 3 invert the right channel's delayed term.
    enum Mode : int32_t
    {
        kSymmetricWhole = 0,
        kSymmetric = 1,
        kAsymmetricWhole = 2,
        kAsymmetric = 3,
    };

    Kamm() noexcept
    {
        updateDelay();
        updateGains();
    }

    // [audio] Hz, not clamped: the delay it yields is clamped to 0..255 samples instead.
    void setCutoff(float hz) noexcept override
    {
        cutoff = hz;
        updateDelay();
    }

    // [audio] Gain of the delayed term, clamped to -1..1.
    void setResonance(float resonance) noexcept override
    {
        resonanceAmount = resonance;
        gain = clamp(resonance, -1.f, 1.f);
        updateGains();
    }

    void setSampleRate(float fs) noexcept override
    {
        sampleRate = fs;
        updateDelay();
    }

    // Clears the lines; the write position stays.
    void reset() noexcept override
    {
        for (auto& line : delayLines)
            line.fill(0.f);
    }

    // [audio] Mode 0..3 (clamped).
    void setMode(int32_t mode) noexcept
    {
        filterMode =
            mode < kSymmetricWhole ? kSymmetricWhole : (mode > kAsymmetric ? kAsymmetric : mode);
        sign = filterMode > kSymmetric ? -1.f : 1.f;
        updateDelay();
        updateGains();
    }
    int32_t getMode() const noexcept { return filterMode; }

    int32_t getWholeDelay() const noexcept { return delay; }
    float getFractionalDelay() const noexcept { return fraction; }

    // [audio] One step per lane.
    Lanes process(const Lanes& x) noexcept
    {
        const int32_t r = (write - delay) & (kLineLength - 1);
        const int32_t r2 = (r - 1) & (kLineLength - 1);
        const float whole = 1.f - fraction;
        Lanes y;
        for (int c = 0; c < Channels; ++c)
        {
            auto& line = delayLines[static_cast<std::size_t>(c)];
            line[static_cast<std::size_t>(write)] = x[c];
            const float delayed = whole * line[static_cast<std::size_t>(r)] +
                                  fraction * line[static_cast<std::size_t>(r2)];
            y[c] = (x[c] + channelGain[static_cast<std::size_t>(c)] * delayed) * norm;
        }
        write = (write + 1) & (kLineLength - 1);
        return y;
    }

    // [audio] In place over numFrames frames of channels[0 .. Channels-1].
    void processBlock(float* const* channels, int32_t numFrames) noexcept
    {
        for (int32_t i = 0; i < numFrames; ++i)
        {
            Lanes x;
            for (int c = 0; c < Channels; ++c)
                x[c] = channels[c][i];
            const Lanes y = process(x);
            for (int c = 0; c < Channels; ++c)
                channels[c][i] = y[c];
        }
    }

private:
    void updateDelay() noexcept
    {
        float d = (0.5f / cutoff) * sampleRate;
        d = d != d ? 0.f : clamp(d, 0.f, kMaxDelay);
        const float whole = std::floor(d);
        delay = static_cast<int32_t>(whole);
        fraction = (filterMode & ~kAsymmetricWhole) != 0 ? d - whole : 0.f;
    }

    void updateGains() noexcept
    {
        // The sum of input and delayed input peaks at 1 + |g|; this keeps g = 1 at +3 dB.
        constexpr float kNormalisation = 1.f - 0.70710678f;
        norm = 1.f - std::fabs(gain) * kNormalisation;
        for (int c = 0; c < Channels; ++c)
            channelGain[static_cast<std::size_t>(c)] = (c & 1) != 0 ? gain * sign : gain;
    }

    std::array<std::array<float, kLineLength>, Channels> delayLines{};
    int32_t write = 0;
    int32_t filterMode = kAsymmetric;
    float sign = -1.f;
    int32_t delay = 1;
    float fraction = 0.f;
    float gain = 1.f;
    float norm = 1.f;
    std::array<float, Channels> channelGain{};
};

} // namespace Tolvek::Dsp::Filter
