// What the Windows build of vantle-render leaves out, answering with a clear message instead:
// the benchmarks (they measure in child processes made with fork) and MIDI files (read
// through libsmf, which Debian does not build for Windows).

#include "tools/host/bench.h"
#include "tools/host/midi_file.h"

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

std::optional<Performance> readMidiFile(const std::string&, std::string& error)
{
    error = "MIDI files are not read by the Windows build";
    return std::nullopt;
}

} // namespace Vantle::Host
