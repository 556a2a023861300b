#pragma once

#include "gui/lib/controls/control.h"

#include <string>
#include <vector>

namespace Vantle::Test
{

// Writes the listener traffic as one line: "begin", "value:<v>", "end".
class RecordingListener : public VSTGUI::IControlListener
{
public:
    void valueChanged(VSTGUI::CControl* control) override
    {
        values.push_back(control->getValue());
        events.push_back("value");
    }
    void controlBeginEdit(VSTGUI::CControl*) override { events.push_back("begin"); }
    void controlEndEdit(VSTGUI::CControl*) override { events.push_back("end"); }

    std::vector<std::string> events;
    std::vector<float> values;
};

} // namespace Vantle::Test
