#pragma once

// A value a module offers for modulation (an envelope's output, the
// velocity). The source module writes it once per run; the slots reading it
// are kept in its connection list so they can detach again.

#include "components/modulation/pins/connection_pin.h"

namespace Tolvek::Components::Modulation
{

class SourcePin final : public ConnectionPin
{
public:
    using ConnectionPin::ConnectionPin;

    void setValue(float newValue) noexcept override { value = newValue; }
    float getValue() const noexcept override { return value; }

private:
    float value = 0.f;
};

} // namespace Tolvek::Components::Modulation
