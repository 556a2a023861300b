#pragma once

// All-pass sections in series, stored contiguously inside the object.

#include "dsp/filter/all_pass_filter.h"

#include <array>
#include <cstddef>
#include <span>

namespace Tolvek::Dsp::Filter
{

class CAllPassFilterCascade
{
public:
    static constexpr std::size_t kMaxSections = 6;

    CAllPassFilterCascade() noexcept = default;

    // One section per coefficient, in order; coefficients past kMaxSections are ignored.
    explicit CAllPassFilterCascade(std::span<const float> coefficients) noexcept
        : count_(coefficients.size() < kMaxSections ? coefficients.size() : kMaxSections)
    {
        for (std::size_t i = 0; i < count_; ++i)
            sections_[i] = CAllPassFilter(coefficients[i]);
    }

    // [audio] The sample through every section in order.
    float process(float x) noexcept
    {
        for (std::size_t i = 0; i < count_; ++i)
            x = sections_[i].process(x);
        return x;
    }

    std::size_t size() const noexcept { return count_; }
    const CAllPassFilter& section(std::size_t i) const noexcept { return sections_[i]; }

private:
    std::array<CAllPassFilter, kMaxSections> sections_{};
    std::size_t count_ = 0;
};

} // namespace Tolvek::Dsp::Filter
