// What the Windows build of vantle-render leaves out, answering with a clear message instead:
// the benchmarks, which measure in child processes made with fork.

#include "tools/host/bench.h"

#include <cstdio>

namespace Vantle::Host
{

namespace
{

bool benchUnavailable()
{
    std::fprintf(stderr, "vantle-render: the benchmarks are not part of the Windows build\n");
    return false;
}

} // namespace

bool runBench(const std::string&)
{
    return benchUnavailable();
}

bool runBenchPatch(const std::string&, const std::string&, double)
{
    return benchUnavailable();
}

bool runBenchSetup(const std::string&, double)
{
    return benchUnavailable();
}

} // namespace Vantle::Host
