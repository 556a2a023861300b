#pragma once

// A UI description written in code: template "Editor" is a 200 x 100
// container whose views a test supplies, built with the controller's hooks
// in the order the description reader calls them. Styles and tags are absent.

#include "gui/lib/controller.h"
#include "gui/lib/view_container.h"
#include "tests/gui/plugin-bindings/code_built_description.h"

#include <functional>
#include <string_view>

namespace Vantle::Test
{

class FakeDescription : public CodeBuiltDescription
{
public:
    using Build = std::function<void(VSTGUI::CViewContainer& root, VSTGUI::IController& controller,
                                     const VSTGUI::IUIDescription& description)>;

    explicit FakeDescription(Build build = {})
        : build(std::move(build))
    {
    }

    VSTGUI::CView* createView(VSTGUI::UTF8StringPtr templateName,
                              VSTGUI::IController* controller) const override
    {
        if (!templateName || std::string_view(templateName) != "Editor") return nullptr;
        auto* root = new VSTGUI::CViewContainer(VSTGUI::CRect(0, 0, 200, 100));
        if (build && controller) build(*root, *controller, *this);
        return root;
    }

private:
    Build build;
};

} // namespace Vantle::Test
