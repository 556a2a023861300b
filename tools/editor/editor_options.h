#pragma once

// The command line of vantle-editor.

#include <optional>
#include <string>
#include <vector>

namespace Vantle::EditorHost
{

struct EditorOptions
{
    std::string plugin;             // empty: the built bundle
    bool testView = false;          // the toolkit's test view instead of a plug-in's
    bool strictHost = false;        // XEmbed and the SDK host's resize handshake
    std::string screenshot;         // PNG written after the script ran
    std::optional<int> zoomPercent; // none: the editor opens at the zoom it stored
    std::string script;             // pointer script file
    int seconds = -1;               // how long the window stays; -1: until interrupted, unless a
                                    // screenshot or a script was asked for
    bool help = false;
};

// Null, with the fault in error, when an argument is unknown or a value is missing or bad.
std::optional<EditorOptions> parseEditorOptions(const std::vector<std::string>& args,
                                                std::string& error);

extern const char* const kEditorUsage;

} // namespace Vantle::EditorHost
