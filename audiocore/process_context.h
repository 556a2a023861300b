#pragma once

// Which transport fields of the host's process context may be trusted.
// Hosts leave the others stale or zero. [audio]

#include "pluginterfaces/vst/ivstprocesscontext.h"

namespace Tolvek::AudioCore
{

inline bool isProjectTimeMusicValid(const Steinberg::Vst::ProcessContext& context) noexcept
{
    return (context.state & Steinberg::Vst::ProcessContext::kProjectTimeMusicValid) != 0;
}

inline bool isTempoValid(const Steinberg::Vst::ProcessContext& context) noexcept
{
    return (context.state & Steinberg::Vst::ProcessContext::kTempoValid) != 0;
}

} // namespace Tolvek::AudioCore
