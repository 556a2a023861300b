#pragma once

#include "gui/lib/shared_pointer.h"

namespace VSTGUI
{

class IUIDescription;

using UTF8StringPtr = const char*;

// The description of that resource name, read through the process's resource reader; null,
// with a line on stderr, when it cannot be read or parsed. [ui]
SharedPointer<IUIDescription> loadUIDescription(UTF8StringPtr fileName);

} // namespace VSTGUI
