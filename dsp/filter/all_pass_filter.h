#pragma once

// Second-order all-pass section in z^-2: H(z) = (a + z^-2) / (1 + a z^-2).

namespace Tolvek::Dsp::Filter
{

struct CAllPassFilter
{
    float a = 0.f;
    float x0 = 0.f;
    float x1 = 0.f;
    float x2 = 0.f;
    float y0 = 0.f;
    float y1 = 0.f;
    float y2 = 0.f;

    constexpr CAllPassFilter() noexcept = default;
    constexpr explicit CAllPassFilter(float coefficient) noexcept
        : a(coefficient)
    {
    }

    // [audio] One input sample, one output sample.
    float process(float x) noexcept
    {
        // Adding and removing 1e-18 rounds anything below about 1e-25 to exactly zero, so a
        // decaying tail never turns denormal even without flush-to-zero.
        constexpr float kFlush = 1e-18f;
        x2 = x1;
        x1 = x0;
        x0 = x;
        y2 = y1;
        y1 = y0;
        const float y = (x - y2) * a + x2;
        y0 = (y + kFlush) - kFlush;
        return y0;
    }
};

} // namespace Tolvek::Dsp::Filter
