// vantle-render: a small VST3 host that plays a MIDI file or a demo phrase through the
// Vantle module and writes a WAV file, or measures the module's cost (--bench).

#include "tools/host/render_command.h"
#include "tools/render/program_arguments.h"

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
    return Vantle::Host::runRenderCommand(Vantle::Tools::programArguments(argc, argv));
}
