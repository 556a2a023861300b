#pragma once

// A description for tests and benchmarks that build their template in code: it has no
// template attributes, resources, tag names or controller of its own, so only createView is
// left to write.

#include "gui/uidescription/iuidescription.h"

namespace Vantle::Test
{

class CodeBuiltDescription : public VSTGUI::IUIDescription
{
public:
    const VSTGUI::UIAttributes* getViewAttributes(VSTGUI::UTF8StringPtr) const override
    {
        return nullptr;
    }
    VSTGUI::CBitmap* getBitmap(VSTGUI::UTF8StringPtr) const override { return nullptr; }
    VSTGUI::CFontRef getFont(VSTGUI::UTF8StringPtr) const override { return nullptr; }
    bool getColor(VSTGUI::UTF8StringPtr, VSTGUI::CColor&) const override { return false; }
    VSTGUI::CGradient* getGradient(VSTGUI::UTF8StringPtr) const override { return nullptr; }
    int32_t getTagForName(VSTGUI::UTF8StringPtr) const override { return -1; }
    VSTGUI::IController* getController() const override { return nullptr; }
};

} // namespace Vantle::Test
