#pragma once

// Whether a host saw well-formed edit gestures from an edit controller: per parameter,
// beginEdit, any number of performEdit, endEdit; no performEdit outside such a pair, no
// second beginEdit before the endEdit, no endEdit alone.

#include "tests/support/vst/recording_component_handler.h"

#include <string>
#include <vector>

namespace Vantle::Test
{

struct EditGestureReport
{
    // The gestures begun.
    int begun = 0;
    // Parameters whose gesture has not ended (yet).
    int open = 0;
    // The first fault, empty when there is none.
    std::string fault;
};

EditGestureReport checkEditGestures(const std::vector<RecordingComponentHandler::Record>& records);

} // namespace Vantle::Test
