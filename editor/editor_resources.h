#pragma once

// The editor finds its UI description and bitmaps by name through the
// toolkit's resource reader; in the plug-in they are the module's own
// embedded resources. [ui] Called from the module's entry and exit.

namespace Vantle
{

// Installs a reader over the module's resources.
void registerEditorResources();
// Removes it again.
void unregisterEditorResources();

} // namespace Vantle
