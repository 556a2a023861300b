#pragma once

// vantle-render as a function: the command line in, an exit code out (0 done, 1 bad option
// or input, 2 samples that are not numbers), messages on stdout and stderr. Nothing escapes
// it, so tests can run it in-process. [ui]

#include <string>
#include <vector>

namespace Vantle::Host
{

int runRenderCommand(const std::vector<std::string>& args);

} // namespace Vantle::Host
