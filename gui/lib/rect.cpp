/*
 * Rounds edges outwards, so 0.5..2.2 becomes 0..3 and the area never shrinks.
 */
#include "gui/lib/rect.h"

#include <cmath>

namespace VSTGUI
{

CRect& CRect::makeIntegral()
{
    left = std::floor(left);
    top = std::floor(top);
    right = std::ceil(right);
    bottom = std::ceil(bottom);
    return *this;
}

} // namespace VSTGUI
