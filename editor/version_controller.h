#pragma once

// Writes the product's version into the text labels the description tags
// "Version" or "VersionAndRevision" (both get the plain version). [ui]

#include "gui/lib/controller.h"

#include <string>

class VersionController : public VSTGUI::IController
{
public:
    explicit VersionController(std::string version);

    void valueChanged(VSTGUI::CControl*) override {}
    // The view is kept as given and not passed on.
    VSTGUI::CView* verifyView(VSTGUI::CView* view, const VSTGUI::UIAttributes& attributes,
                              const VSTGUI::IUIDescription* description) override;

private:
    std::string version;
};
