#pragma once

// All-pass sections in series, stored contiguously inside the object.

#include "tests/support/dsp/all_pass_filter.h"

#include <array>
#include <cstddef>
#include <span>

namespace Vantle::Test
{

template <typename Sample>
class BasicAllPassFilterCascade
{
public:
    static constexpr std::size_t kMaxSections = 6;

    BasicAllPassFilterCascade() noexcept = default;

    // One section per coefficient, in order; coefficients past kMaxSections are ignored.
    explicit BasicAllPassFilterCascade(std::span<const float> coefficients) noexcept
        : count(coefficients.size() < kMaxSections ? coefficients.size() : kMaxSections)
    {
        for (std::size_t i = 0; i < count; ++i)
            sections[i] = BasicAllPassFilter<Sample>(static_cast<Sample>(coefficients[i]));
    }

    // [audio] The sample through every section in order.
    Sample process(Sample x) noexcept
    {
        for (std::size_t i = 0; i < count; ++i)
            x = sections[i].process(x);
        return x;
    }

    // [audio] Two consecutive samples through every section, exactly as two process calls.
    void processPair(Sample& first, Sample& second) noexcept
    {
        for (std::size_t i = 0; i < count; ++i)
            sections[i].processPair(first, second);
    }

    std::size_t size() const noexcept { return count; }
    const BasicAllPassFilter<Sample>& section(std::size_t i) const noexcept { return sections[i]; }

private:
    std::array<BasicAllPassFilter<Sample>, kMaxSections> sections{};
    std::size_t count = 0;
};

using CAllPassFilterCascade = BasicAllPassFilterCascade<float>;

} // namespace Vantle::Test
