/*
 * Walks a handler's recorded calls once, keeping per parameter id whether an edit gesture is open,
 * and reports how many gestures began, how many are still open at the end, and the first broken
 * rule.
 */
#include "tests/support/vst/edit_gesture_check.h"

#include <map>

namespace Vantle::Test
{

EditGestureReport checkEditGestures(const std::vector<RecordingComponentHandler::Record>& records)
{
    using Call = RecordingComponentHandler::Call;
    EditGestureReport report;
    std::map<Steinberg::Vst::ParamID, bool> inGesture;
    // Only the first fault is kept; later ones still run but leave the text alone. For example,
    // begin 5, perform 5, begin 5 gives "a second beginEdit of parameter 5 (call 2)".
    auto fault = [&](const char* what, Steinberg::Vst::ParamID id, size_t index)
    {
        if (report.fault.empty())
            report.fault = std::string(what) + " of parameter " + std::to_string(id) + " (call " +
                           std::to_string(index) + ")";
    };
    for (size_t i = 0; i < records.size(); ++i)
    {
        const auto& record = records[i];
        // operator[] starts an id not yet seen as closed, so a performEdit on it counts as outside
        // an edit.
        bool& open = inGesture[record.id];
        switch (record.call)
        {
        case Call::BeginEdit:
            if (open) fault("a second beginEdit", record.id, i);
            open = true;
            ++report.begun;
            break;
        case Call::PerformEdit:
            if (!open) fault("a performEdit outside an edit", record.id, i);
            break;
        case Call::EndEdit:
            if (!open) fault("an endEdit without its beginEdit", record.id, i);
            open = false;
            break;
        case Call::RestartComponent:
            break;
        }
    }
    for (const auto& [id, open] : inGesture)
        report.open += open ? 1 : 0;
    return report;
}

} // namespace Vantle::Test
