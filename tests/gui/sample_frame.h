#pragma once

#include "gui/lib/frame.h"

#include <memory>
#include <vector>

namespace Vantle::Test
{

// A frame with one view of each kind that draws through a different primitive
// (gradient plate, text, knob arcs, slider rectangles, a decoded bitmap, a faded
// container), built alike on every system so their renders can be compared.
struct SampleFrame
{
    std::unique_ptr<VSTGUI::CFrame> frame;
    // Where text is drawn, in view units: font rasterizers differ between systems.
    std::vector<VSTGUI::CRect> textAreas;
};

enum class SampleVariant
{
    Complete,
    WithoutKnob,
    EmblemMoved,
};

SampleFrame makeSampleFrame(double zoom, SampleVariant variant = SampleVariant::Complete);

} // namespace Vantle::Test
