#pragma once

#include "gui/lib/controls/control.h"
#include "gui/lib/frame.h"

#include <memory>
#include <vector>

namespace VSTGUI::Bench
{

// A 960 x 600 editor-like frame: a textured background, ten panels of knob
// groups (label, vector corona knob, film-strip knob), menus, switch buttons
// and a segment tab bar; a few hundred views in all.
struct DemoScene
{
    std::unique_ptr<CFrame> frame;
    std::vector<CControl*> knobs;
    size_t viewCount = 0;
};

DemoScene makeDemoScene();

} // namespace VSTGUI::Bench
