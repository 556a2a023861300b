#pragma once

#include "gui/lib/point.h"

namespace VSTGUI
{

// Decoded pixels owned by a drawing backend. The scale factor says how many
// pixels cover one view unit (2 for a bitmap made for 200 % displays).
class IPlatformBitmap
{
public:
    virtual ~IPlatformBitmap() = default;

    virtual CPoint getSize() const = 0;
    virtual double getScaleFactor() const = 0;
    virtual void setScaleFactor(double factor) = 0;
};

} // namespace VSTGUI
