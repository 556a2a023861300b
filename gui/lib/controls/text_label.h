#pragma once

#include "gui/lib/controls/param_display.h"

#include <string>

namespace VSTGUI
{

// A parameter display that shows a fixed text (its title) instead of its value.
class CTextLabel : public CParamDisplay
{
public:
    explicit CTextLabel(const CRect& size, std::string text = {},
                        SharedPointer<CBitmap> background = nullptr, int32_t style = 0);

    // Invalidates when the text changes.
    void setText(std::string text);
    const std::string& getText() const { return text; }

    void draw(CDrawContext* context) override;

private:
    std::string text;
};

} // namespace VSTGUI
