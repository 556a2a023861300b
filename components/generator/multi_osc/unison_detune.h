#pragma once

// Detune of the eight unison voices: a spread of 0 to 1 semitone, with pair k (voices 2k - 2
// and 2k - 1) sitting k/4 of the spread above and below the center, alternating which side
// comes first so that panning even and odd voices apart keeps both sides balanced.

#include "dsp/scalar_math.h"

#include <array>
#include <cmath>

namespace Tolvek::Components::Generator::MultiOsc
{

class UnisonDetune
{
public:
    static constexpr float kMinimum = 0.f; // semitones
    static constexpr float kMaximum = 1.f;

    // [audio] Spread in semitones, clamped to 0..1 (NaN ignored). Recomputes the quarter-
    // spread ratio r when the value changes and reports whether it did.
    bool setValue(float semitones) noexcept
    {
        semitones = Dsp::clamp(semitones, kMinimum, kMaximum);
        if (!Dsp::differs(semitones, spreadSemitones)) return false;
        spreadSemitones = semitones;
        quarterRatio = std::pow(kSemitone, spreadSemitones * 0.25f);
        quarterInverse = 1.f / quarterRatio;
        return true;
    }

    // Increments of the unison voices around a center increment x.
    std::array<float, 8> ladder(float x) const noexcept
    {
        const float r = quarterRatio;
        const float r2 = r * r;
        const float i = quarterInverse;
        const float i2 = i * i;
        return {r * x, x * i, x * i2, r2 * x, r2 * r * x, x * i2 * i, x * i2 * i2, r2 * r2 * x};
    }

    float value() const noexcept { return spreadSemitones; }
    float ratio() const noexcept { return quarterRatio; }
    float inverse() const noexcept { return quarterInverse; }

private:
    static inline const float kSemitone = std::exp2(1.f / 12.f);

    float quarterRatio = 1.f;
    float quarterInverse = 1.f;
    float spreadSemitones = kMinimum;
};

} // namespace Tolvek::Components::Generator::MultiOsc
