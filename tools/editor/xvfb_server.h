#pragma once

// A private X server for a program or test that has no display: Xvfb started on a display
// number it picks itself (-displayfd), DISPLAY pointed at it while it runs, and the server
// stopped and DISPLAY restored when the object goes. [ui]

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace Vantle::EditorHost
{

class XvfbServer
{
public:
    // Null, with a message in error, when Xvfb cannot be started or does not answer.
    static std::unique_ptr<XvfbServer> start(std::string& error);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":<number>"
    const std::string& display() const { return name; }

private:
    XvfbServer() = default;

    pid_t pid = -1;
    std::string name;
    std::optional<std::string> previousDisplay;
};

} // namespace Vantle::EditorHost
