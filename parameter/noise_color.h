#pragma once

#include "parameter/linear.h"

namespace Tolvek::Parameter
{

// Noise colour from Blue (minimum) through White (centre) to Pink (maximum);
// in between the text gives the blend of the two neighbours in percent,
// e.g. "B 80:20 WT" or "WT 50:50 PK".
class NoiseColor final : public Linear<1>
{
public:
    NoiseColor(float minimum, float maximum) noexcept
        : Linear<1>(minimum, maximum)
    {
    }

    std::string toString(float plain) const override;
};

} // namespace Tolvek::Parameter
