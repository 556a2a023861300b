#pragma once

#include "parameter/linear.h"

namespace Tolvek::Parameter
{

// Balance between two things, shown as the two shares in percent:
// minimum "100:0", centre "50:50", maximum "0:100".
class Ratio final : public Linear<1>
{
public:
    Ratio(float minimum, float maximum) noexcept
        : Linear<1>(minimum, maximum)
    {
    }

    std::string toString(float plain) const override;
};

} // namespace Tolvek::Parameter
