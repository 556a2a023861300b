// vantle-render: a small VST3 host that plays a MIDI file or a demo phrase through the
// Vantle module and writes a WAV file, or measures the module's cost (--bench).

#include "tools/host/render_command.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return Vantle::Host::runRenderCommand(std::vector<std::string>(argv + 1, argv + argc));
}
