#pragma once

// The five shapes built for one host sample rate. Immutable once built and shared by
// ownership: whoever holds the set can read every table in it for as long as it holds it.

#include "dsp/generator/wavetable/shapes.h"
#include "dsp/generator/wavetable/wt_base.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Tolvek::Dsp::Generator::Wavetable
{

class TableSet
{
public:
    // [ui] Builds all five shapes for the host rate fs (voices read them at 2 fs). Allocates
    // and may throw std::bad_alloc; returns null for a rate outside
    // WtBase::isValidSampleRate().
    static std::shared_ptr<const TableSet> build(float fs);

    float sampleRate() const noexcept { return sampleRateHz; }

    // [audio] Shape by index 0..4; null for any other index.
    const WtBase* shape(int32_t index) const noexcept
    {
        return index >= 0 && index < kShapeCount ? shapes[static_cast<std::size_t>(index)].get()
                                                 : nullptr;
    }
    const WtBase& shape(ShapeIndex index) const noexcept
    {
        return *shapes[static_cast<std::size_t>(index)];
    }

private:
    struct Token
    {
    };

public:
    TableSet(Token, float fs) noexcept
        : sampleRateHz(fs)
    {
    }

private:
    float sampleRateHz;
    std::array<std::shared_ptr<const WtBase>, kShapeCount> shapes{};
};

} // namespace Tolvek::Dsp::Generator::Wavetable
