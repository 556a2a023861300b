#pragma once

// Gains of the center voice and the four unison pairs for a density of 1 to 9 voices. At a
// whole density d exactly d voices sound at 1/d each (the center one only at odd d); between
// whole densities the gains crossfade. A loudness curve measured over the density range
// normalises the sum so every density sounds as loud as nine voices.

#include <array>
#include <cstddef>

namespace Tolvek::Components::Generator::MultiOsc
{

class UnisonGain
{
public:
    static constexpr float kMinimum = 1.f;
    static constexpr float kMaximum = 9.f;
    // Center voice, then pairs 1 to 4.
    static constexpr std::size_t kGroupCount = 5;

    // At density 1: the center voice alone.
    UnisonGain() noexcept;

    // [audio] Density clamped to 1..9 (NaN ignored). Recomputes the gains when the value
    // changes and reports whether it did.
    bool setValue(float density) noexcept;

    float value() const noexcept { return voiceDensity; }
    float normalisation() const noexcept { return loudnessNorm; }
    // Group 0 is the center voice, group k (1..4) the unison pair k.
    float gain(std::size_t group) const noexcept { return gains[group]; }

private:
    void recompute() noexcept;

    std::array<float, kGroupCount> gains{};
    float voiceDensity = kMinimum;
    float loudnessNorm = 1.f;
};

} // namespace Tolvek::Components::Generator::MultiOsc
