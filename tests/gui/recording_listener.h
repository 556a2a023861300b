#pragma once

#include "gui/lib/controls/control.h"

#include <string>
#include <vector>

namespace VSTGUI::GuiTest
{

// Writes the listener traffic as one line: "begin", "value:<v>", "end".
class RecordingListener : public IControlListener
{
public:
    void valueChanged(CControl* control) override
    {
        values.push_back(control->getValue());
        events.push_back("value");
    }
    void controlBeginEdit(CControl*) override { events.push_back("begin"); }
    void controlEndEdit(CControl*) override { events.push_back("end"); }

    std::vector<std::string> events;
    std::vector<float> values;
};

} // namespace VSTGUI::GuiTest
