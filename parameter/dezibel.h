#pragma once

#include "parameter/linear.h"

#include <cmath>

namespace Tolvek::Parameter
{

// Plain value in decibels, normalized value the linear amplitude factor, so a
// host fader moves in gain. Normalized values at or below the factor of
// minimum show as minimum, written "-oo" (silence).
template <int N>
class Dezibel final : public Linear<N>
{
public:
    Dezibel(float minimumDb, float maximumDb) noexcept
        : Linear<N>(minimumDb, maximumDb)
        , floor(std::pow(10.f, this->minimum() * 0.05f))
    {
    }

    // 20 / ln(10): decibels from a natural logarithm.
    static constexpr float kDbPerNeper = 8.685889f;

    float toPlain(float normalized) const noexcept override
    {
        // Written so that NaN lands on the floor (silence), not on 0 dB.
        const float gain = normalized > floor ? (normalized < 1.f ? normalized : 1.f) : floor;
        return std::log(gain) * kDbPerNeper;
    }

    float toNormalized(float plainDb) const noexcept override
    {
        return std::pow(10.f, 0.05f * clamp(plainDb, this->minimum(), this->maximum()));
    }

    // Never rounded, whatever the decimals shown.
    bool isContinuous() const noexcept override { return true; }

    std::string toString(float plainDb) const override
    {
        return plainDb > this->minimum() ? formatValue(plainDb, N) : std::string("-oo");
    }

    std::optional<float> fromString(const std::string& text) const override
    {
        if (text == "-oo") return this->minimum();
        return parseValue(text);
    }

    // Normalized value that stands for minimum.
    float floorGain() const noexcept { return floor; }

private:
    float floor;
};

} // namespace Tolvek::Parameter
