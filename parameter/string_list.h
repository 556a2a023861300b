#pragma once

#include "parameter/linear.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace Tolvek::Parameter
{

// Choice among K texts: the plain value is the list index 0..K-1, rounded
// half away from zero. With Reversed = 1 the texts are kept in the reverse
// order of the list they come from.
template <int K, int Reversed>
class StringList final : public Linear<0>
{
public:
    static_assert(K >= 2, "a list needs at least two entries");
    static_assert(Reversed == 0 || Reversed == 1);
    using Texts = std::array<std::string, K>;

    explicit StringList(const Texts& source)
        : Linear<0>(0.f, static_cast<float>(K - 1))
        , entries(source)
    {
        if constexpr (Reversed == 1) std::reverse(entries.begin(), entries.end());
    }

    int32_t stepCount() const noexcept override { return K - 1; }

    // Out-of-range and NaN values show the nearest end of the list.
    std::string toString(float plain) const override
    {
        if (!(plain > 0.f)) return entries.front();
        if (plain >= static_cast<float>(K - 1)) return entries.back();
        return entries[static_cast<std::size_t>(plain)];
    }

    const Texts& texts() const noexcept { return entries; }

private:
    Texts entries;
};

} // namespace Tolvek::Parameter
