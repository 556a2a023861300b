#pragma once

// One modulation value shared between a source module and the modules whose
// targets it feeds. The pin objects belong to the modulation matrix; docks
// and modules only hold plain pointers to them. All calls run on the audio
// thread once per run.

#include <cstdint>

namespace Tolvek::AudioCore::Connection
{

class IPin
{
public:
    virtual void setValue(float value) noexcept = 0;
    // A target returns its combined modulation, a source its stored value.
    virtual float getValue() const noexcept = 0;
    virtual int32_t isBipolar() const noexcept = 0;
    // 0 for additive targets, 1 for multiplicative ones.
    virtual float neutralValue() const noexcept = 0;

protected:
    // Pins are owned through pointers to their concrete type.
    ~IPin() = default;
};

} // namespace Tolvek::AudioCore::Connection
