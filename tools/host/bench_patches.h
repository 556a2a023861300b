#pragma once

// The standard loads of the benchmark, as performances a host plays: the patch set through
// parameter changes at the start, then the notes. Names are the controller's own, so the
// patches stay what they are while the plug-in's tags or defaults move.

#include "tools/host/performance.h"

#include <optional>
#include <string_view>

namespace Vantle::Host
{

// Notes start here, after the patch's changes have reached the processor.
inline constexpr double kBenchNoteSeconds = 0.01;
// The sixteen notes of "idle" end here.
inline constexpr double kBenchReleaseSeconds = 0.5;

// "init": the default sound, key 64 held. "full": sixteen held notes of the heavy patch
// (both oscillators at density 9 with spread and width, noise, the "AnlgLP24" ladder with
// its envelope through route 22 and Lfo1 on the cutoff through a user slot, all eight user
// slots busy, distortion, trance gate and delay). "idle": the same sixteen notes released
// at kBenchReleaseSeconds. "automation": the default sound, key 64 held, with eight
// parameters each moved every four samples. Null for any other name.
std::optional<Performance> benchPatch(std::string_view name);

} // namespace Vantle::Host
