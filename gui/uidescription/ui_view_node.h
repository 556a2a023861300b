#pragma once

#include "gui/uidescription/ui_attributes.h"

#include <string>
#include <vector>

namespace VSTGUI
{

// One described view: its class (the "class" attribute, else the name its
// parent listed it under), its attributes and its children in creation order.
struct UIViewNode
{
    std::string className;
    UIAttributes attributes;
    std::vector<UIViewNode> children;
};

} // namespace VSTGUI
