#include "tools/host/bench.h"

namespace Vantle::Host
{
bool runBench(const std::string&)
{
    return false;
}
bool runBenchPatch(const std::string&, const std::string&, double)
{
    return false;
}
bool runBenchSetup(const std::string&, double)
{
    return false;
}
} // namespace Vantle::Host
