/*
 * start forks and execs Xvfb with -displayfd naming a pipe, reads the display number the server
 * writes there and points DISPLAY at it. The destructor stops the server and restores DISPLAY, or
 * removes it when it had no value before.
 */
#include "tools/editor/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace Vantle::EditorHost
{
namespace
{

constexpr int kStartTimeoutMs = 10000;

// The display number Xvfb writes once it accepts connections; empty on timeout or exit.
std::string readDisplayNumber(int fd)
{
    std::string digits;
    for (;;)
    {
        pollfd p{fd, POLLIN, 0};
        // Each byte waits up to the full timeout, so a server that writes slowly can take longer
        // than ten seconds in all. poll gives 0 on timeout and -1 on error.
        if (poll(&p, 1, kStartTimeoutMs) <= 0) return {};
        char c = 0;
        // read gives 0 once Xvfb exits and every write end is closed, which ends the loop with no
        // number.
        if (read(fd, &c, 1) != 1) return {};
        if (c == '\n') return digits;
        digits += c;
    }
}

} // namespace

std::unique_ptr<XvfbServer> XvfbServer::start(std::string& error)
{
    int fds[2];
    if (pipe(fds) != 0)
    {
        error = "cannot create a pipe for Xvfb";
        return nullptr;
    }
    // The number is formatted before the fork because the child passes it to Xvfb, which inherits
    // the descriptor across exec.
    const std::string writeFd = std::to_string(fds[1]);
    const pid_t child = fork();
    if (child < 0)
    {
        close(fds[0]);
        close(fds[1]);
        error = "cannot fork to start Xvfb";
        return nullptr;
    }
    if (child == 0)
    {
        // The server must not outlive a test that crashes. Its screen holds the editor at 200 %.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
        {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        // execlp searches PATH, and 127 follows only if the exec fails. -noreset keeps the server
        // from resetting when its last client disconnects.
        execlp("Xvfb", "Xvfb", "-displayfd", writeFd.c_str(), "-nolisten", "tcp", "-noreset",
               "-screen", "0", "2560x1600x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end, so the child's exit gives end of file instead of a wait
    // until the timeout.
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0]);
    close(fds[0]);

    // The object is made before the check, so on failure its destructor kills and reaps the child.
    // Its name is still empty then, so DISPLAY is left alone.
    std::unique_ptr<XvfbServer> server(new XvfbServer);
    server->pid = child;
    if (number.empty())
    {
        error = "Xvfb did not start (is the xvfb package installed?)";
        return nullptr;
    }
    server->name = ":" + number;
    // The previous DISPLAY is saved so that the destructor can put it back.
    if (const char* display = std::getenv("DISPLAY")) server->previousDisplay = display;
    setenv("DISPLAY", server->name.c_str(), 1);
    return server;
}

XvfbServer::~XvfbServer()
{
    if (pid > 0)
    {
        // SIGTERM is followed by a blocking waitpid, so no zombie is left behind.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // A server that never got a display number did not change DISPLAY.
    if (name.empty()) return;
    if (previousDisplay)
        setenv("DISPLAY", previousDisplay->c_str(), 1);
    else
        unsetenv("DISPLAY");
}

} // namespace Vantle::EditorHost
