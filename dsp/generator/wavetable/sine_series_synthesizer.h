#pragma once

// Evaluates sine series on a table grid with an inverse FFT instead of summing partials:
//   x[k] = sum_j a[j] sin(2 pi j k / N),  k = 0 .. N-1,
// two series per complex transform. Double precision throughout, so each entry is exact to
// about 1e-13 of the series' size before it is rounded to f32.

#include <cstdint>
#include <span>
#include <vector>

namespace Tolvek::Dsp::Generator::Wavetable
{

class SineSeriesSynthesizer
{
public:
    // [ui] size is a power of two, at least 4. Allocates its twiddles and work buffer.
    explicit SineSeriesSynthesizer(int32_t size);

    int32_t size() const noexcept { return length; }

    // [ui] spectrumA and spectrumB hold size() sine amplitudes each, indexed by harmonic
    // (a harmonic j >= N is the same grid function as j mod N and belongs in that bin); outA
    // and outB receive size() samples each.
    void synthesize(std::span<const double> spectrumA, std::span<const double> spectrumB,
                    std::span<float> outA, std::span<float> outB) noexcept;

private:
    int32_t length;
    std::vector<double> twiddleRe;
    std::vector<double> twiddleIm;
    std::vector<uint32_t> bitReversed;
    std::vector<double> realPart;
    std::vector<double> imagPart;
};

} // namespace Tolvek::Dsp::Generator::Wavetable
