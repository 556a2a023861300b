/*
 * Linear search with an exact float-to-double comparison; any unmatched factor falls back to the
 * first step's label.
 */
#include "editor/zoom_factors.h"

namespace Vantle
{

std::string_view getZoomFactorLabel(double factor) noexcept
{
    for (const ZoomFactorEntry& entry : zoomFactors)
        if (static_cast<double>(entry.factor) == factor) return entry.label;
    return zoomFactors.front().label;
}

} // namespace Vantle
