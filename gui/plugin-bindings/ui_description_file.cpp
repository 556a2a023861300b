#include "gui/plugin-bindings/ui_description_file.h"

#include "gui/uidescription/iuidescription.h"

#include <cstdio>

namespace VSTGUI
{

SharedPointer<IUIDescription> loadUIDescription(UTF8StringPtr fileName)
{
    // The description reader joins the toolkit separately; until then no file can be read.
    std::fprintf(stderr, "editor: no UI description reader for \"%s\"\n", fileName ? fileName : "");
    return nullptr;
}

} // namespace VSTGUI
