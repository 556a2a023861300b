/*
 * Builds a UIDescription from a resource name and returns it only when parse() succeeds; a null
 * name or a failed parse gives null.
 */
#include "gui/plugin-bindings/ui_description_file.h"

#include "gui/uidescription/uidescription.h"

namespace VSTGUI
{

SharedPointer<IUIDescription> loadUIDescription(UTF8StringPtr fileName)
{
    if (!fileName) return nullptr;
    auto description = std::make_shared<UIDescription>(fileName);
    // parse() says why it failed.
    if (!description->parse()) return nullptr;
    return description;
}

} // namespace VSTGUI
