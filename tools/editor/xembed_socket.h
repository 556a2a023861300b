#pragma once

// The embedding side of XEmbed as a strict host does it (the VST3 SDK's example editor host on
// Linux): the view's window must carry _XEMBED_INFO, or it is refused; it is mapped by that
// property's XEMBED_MAPPED flag and then told that it is embedded, its window active and the
// focus in it. [ui]

#include "tools/editor/host_window.h"

#include "gui/platform/linux/xembed.h"

#include <string>

namespace Vantle::EditorHost
{

class XEmbedSocket
{
public:
    // Watches the host window for a new child from now on: made before the view is attached.
    explicit XEmbedSocket(HostWindow& window);
    XEmbedSocket(const XEmbedSocket&) = delete;
    XEmbedSocket& operator=(const XEmbedSocket&) = delete;

    // Embeds the window the view made in the host window since. False, with the reason in
    // error, when none appeared or its _XEMBED_INFO cannot be read.
    bool embed(std::string& error);

    uint32_t client() const { return clientWindow; }
    const VSTGUI::XEmbed::Info& clientInfo() const { return info; }

private:
    HostWindow& window;
    VSTGUI::XEmbed::Atoms atoms;
    uint32_t clientWindow = 0;
    VSTGUI::XEmbed::Info info;
};

} // namespace Vantle::EditorHost
