#pragma once

// A short script of pointer actions in the view's pixel coordinates, one per line; '#'
// starts a comment and blank lines are skipped:
//   move X Y               the pointer to X Y
//   press X Y [BUTTON]     move, then press (button 1 when not given; 1-3)
//   release X Y [BUTTON]   move, then release
//   drag X1 Y1 X2 Y2 [STEPS]   press button 1 at the first point, move in STEPS
//                          equal steps (default 10) to the second and release there
//   wheel X Y CLICKS       move, then that many wheel clicks, up when positive
//   wait MS                let the editor run for MS milliseconds

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantle::EditorHost
{

struct PointerAction
{
    enum class Kind
    {
        Move,
        Press,
        Release,
        Drag,
        Wheel,
        Wait,
    };

    Kind kind = Kind::Move;
    int x = 0;
    int y = 0;
    int toX = 0;
    int toY = 0;
    // The button of press and release, the steps of a drag, the clicks of a wheel, the
    // milliseconds of a wait.
    int amount = 0;

    bool operator==(const PointerAction&) const = default;
};

// Null, with the line number and the fault in error, when a line does not parse.
std::optional<std::vector<PointerAction>> parsePointerScript(std::string_view text,
                                                             std::string& error);

} // namespace Vantle::EditorHost
