#pragma once

// The module's cost as a host sees it, at 48000 Hz in 256-sample host blocks on one core:
// realtime factor (audio seconds per second of the thread's CPU time), nanoseconds per host
// sample and peak resident memory for four patches, "init" (the default sound, one held
// note), "full" (sixteen held notes of a heavy patch), "idle" (the heavy patch after every
// note and echo has died away) and "automation" (the default sound with eight parameters
// moved every four samples); and the time of the first setupProcessing (which builds the
// wavetables) at 44100 and 96000 Hz, each in a fresh process; and the resident memory each
// instance adds beyond what all instances share. [ui]

#include <string>

namespace Vantle::Host
{

// The whole table on stdout; false with a message on stderr when something failed.
bool runBench(const std::string& modulePath);
// One patch rendered for seconds of audio after its warm-up; the measured part runs inside
// measureBlocks, so a profiler can count that function alone.
bool runBenchPatch(const std::string& modulePath, const std::string& patch, double seconds);
// The first setupProcessing at rate in this process.
bool runBenchSetup(const std::string& modulePath, double rate);

} // namespace Vantle::Host
