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
        if (!Dsp::differs(semitones, value_)) return false;
        value_ = semitones;
        ratio_ = std::pow(kSemitone, value_ * 0.25f);
        inverse_ = 1.f / ratio_;
        return true;
    }

    // Increments of the unison voices around a center increment x.
    std::array<float, 8> ladder(float x) const noexcept
    {
        const float r = ratio_;
        const float r2 = r * r;
        const float i = inverse_;
        const float i2 = i * i;
        return {r * x, x * i, x * i2, r2 * x, r2 * r * x, x * i2 * i, x * i2 * i2, r2 * r2 * x};
    }

    float value() const noexcept { return value_; }
    float ratio() const noexcept { return ratio_; }
    float inverse() const noexcept { return inverse_; }

private:
    static inline const float kSemitone = std::exp2(1.f / 12.f);

    float ratio_ = 1.f;
    float inverse_ = 1.f;
    float value_ = kMinimum;
};

} // namespace Tolvek::Components::Generator::MultiOsc
