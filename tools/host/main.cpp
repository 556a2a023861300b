// vantle-render: a small VST3 host that plays a MIDI file or a demo phrase through the
// Vantle module and writes a WAV file, or measures the module's cost (--bench).

#include "tools/host/render_command.h"

#include <string>
#include <vector>

#if defined(_WIN32)
#include "vst/utf8_text.h"

// Windows keeps a program's arguments in UTF-16; the narrow argv holds them in the ANSI code
// page, losing any character outside it (in a path, say). Linked with -municode.
int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(PluginBase::utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
    return Vantle::Host::runRenderCommand(args);
}
#else
int main(int argc, char** argv)
{
    return Vantle::Host::runRenderCommand(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
