#pragma once

// Second-order all-pass section in z^-2: H(z) = (a + z^-2) / (1 + a z^-2), the building
// block of the reference half-band filter. Templated on the sample type so the design can
// also be run in double precision.

namespace Vantle::Test
{

template <typename Sample>
struct BasicAllPassFilter
{
    Sample a = 0;
    Sample x0 = 0;
    Sample x1 = 0;
    Sample x2 = 0;
    Sample y0 = 0;
    Sample y1 = 0;
    Sample y2 = 0;

    constexpr BasicAllPassFilter() noexcept = default;
    constexpr explicit BasicAllPassFilter(Sample coefficient) noexcept
        : a(coefficient)
    {
    }

    // [audio] One input sample, one output sample.
    Sample process(Sample x) noexcept
    {
        x2 = x1;
        x1 = x0;
        x0 = x;
        y2 = y1;
        y1 = y0;
        y0 = flush((x - y2) * a + x2);
        return y0;
    }

    // [audio] Two consecutive samples in place, exactly as two process calls. In z^-2 the
    // even and odd samples never meet, so the two steps are independent and overlap.
    void processPair(Sample& first, Sample& second) noexcept
    {
        const Sample yFirst = flush((first - y1) * a + x1);
        const Sample ySecond = flush((second - y0) * a + x0);
        x2 = x0;
        x1 = first;
        x0 = second;
        y2 = y0;
        y1 = yFirst;
        y0 = ySecond;
        first = yFirst;
        second = ySecond;
    }

private:
    // Adding and removing 1e-18 rounds anything below about 1e-25 (f32) to exactly zero, so
    // a decaying tail never turns denormal even without flush-to-zero.
    static Sample flush(Sample y) noexcept
    {
        constexpr Sample kFlush = static_cast<Sample>(1e-18);
        return (y + kFlush) - kFlush;
    }
};

using CAllPassFilter = BasicAllPassFilter<float>;

} // namespace Vantle::Test
