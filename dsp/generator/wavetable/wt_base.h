#pragma once

// One wavetable shape: a stack of single-cycle tables, one per octave, each band-limited for
// the fundamental 13.75 * 2^i Hz at the sample rate it was built for. Octave i occupies
// entries i*(N+1) .. i*(N+1)+N; entry N repeats the phase-0 point so a reader interpolates
// between k and k+1 for every k < N without wrapping. A built table never changes.

#include <bit>
#include <cstdint>
#include <vector>

namespace Tolvek::Dsp::Generator::Wavetable
{

class SineSeriesSynthesizer;

class WtBase
{
public:
    static constexpr float kLowestFundamentalHz = 13.75f;
    static constexpr float kMaxIncrement = 0.25f;
    // Rates a stack can be built for: a zero, negative or non-finite rate has no octaves, and
    // past the top the lowest octave would fold more than 27,000 partials into each table.
    static constexpr float kMinSampleRate = 1000.f;
    static constexpr float kMaxSampleRate = 768000.f;

    static bool isValidSampleRate(float fs) noexcept
    {
        return fs >= kMinSampleRate && fs <= kMaxSampleRate;
    }

    // Table length for a rate: 4096 at 44.1-48 kHz, 8192 at 88.2-96 kHz, otherwise current.
    static int32_t tableSizeFor(float fs, int32_t current) noexcept;

    // Sine amplitude of harmonic k (from 1) of the shape; the base shape is silent.
    virtual double amplitude(uint32_t harmonic) const noexcept;

    // The partial of harmonic k at the given angle: amplitude(k) * sin(angle).
    float partial(float angle, uint16_t harmonic) const noexcept;

    // [ui] Fills the octave stack for fs (allocates; throws std::bad_alloc when short). A rate
    // outside isValidSampleRate() leaves the stack as it is.
    void build(float fs);
    // [ui] As build(fs), reusing a synthesizer of the matching table size.
    void build(float fs, SineSeriesSynthesizer& synthesizer);

    // [audio] Clamps a phase increment (cycles per sample) to minIncrement()..0.25; a NaN
    // becomes the minimum, so a reader never selects an octave that does not exist.
    void clampIncrement(float& increment) const noexcept
    {
        if (!(increment > lowestIncrement))
            increment = lowestIncrement;
        else if (increment >= kMaxIncrement)
            increment = kMaxIncrement;
    }

    // [audio] Octave whose harmonics stay below Nyquist for a clamped increment: the binary
    // exponent of increment * octaveFactor(), 0 below 1, never past the last octave.
    int32_t octaveIndex(float increment) const noexcept
    {
        const float d = increment * octaveRatio;
        if (!(d >= 1.f)) return 0;
        const auto exponent =
            static_cast<int32_t>((std::bit_cast<uint32_t>(d) >> 23) & 0xffu) - 127;
        return exponent < octaveTotal ? exponent : octaveTotal - 1;
    }

    // [audio] Start of octave i's N+1 entries.
    const float* octave(int32_t i) const noexcept
    {
        return samples.data() +
               static_cast<std::size_t>(i) * static_cast<std::size_t>(tableSize + 1);
    }
    const float* data() const noexcept { return samples.data(); }
    std::size_t entryCount() const noexcept { return samples.size(); }

    int32_t size() const noexcept { return tableSize; }
    float sizeF() const noexcept { return tableSizeF; }
    int32_t octaveCount() const noexcept { return octaveTotal; }
    float sampleRate() const noexcept { return sampleRateHz; }
    float twiceRate() const noexcept { return twiceRateHz; }
    float minIncrement() const noexcept { return lowestIncrement; }
    // 2 fs / 13.75: increment times this is the fundamental in units of the lowest octave's.
    float octaveFactor() const noexcept { return octaveRatio; }

protected:
    explicit WtBase(float fs) noexcept;
    WtBase(const WtBase&) = default;
    WtBase& operator=(const WtBase&) = default;
    // Shapes are owned through shared pointers that destroy the concrete type.
    ~WtBase() = default;

private:
    std::vector<float> samples;
    float sampleRateHz;
    float twiceRateHz;
    float lowestIncrement;
    float octaveRatio;
    float tableSizeF = 4096.f;
    int32_t tableSize = 4096;
    int32_t octaveTotal = 0;
};

} // namespace Tolvek::Dsp::Generator::Wavetable
