#pragma once

// The parameters only the editor uses: which display page and which envelope
// tab is shown, and the zoom step. They live in the controller alone, under
// negative tags no host parameter can have, and are never offered to the host.

#include "public.sdk/source/vst/vstparameters.h"

namespace Vantle
{

inline constexpr Steinberg::Vst::ParamID kDisplayTabTag = static_cast<Steinberg::Vst::ParamID>(-3);
inline constexpr Steinberg::Vst::ParamID kEnvTabTag = static_cast<Steinberg::Vst::ParamID>(-4);
inline constexpr Steinberg::Vst::ParamID kZoomFactorTag = static_cast<Steinberg::Vst::ParamID>(-5);

// True for the tags above: edits of them stop at the controller.
bool isUiParameterTag(Steinberg::Vst::ParamID tag) noexcept;

// Adds "DisplayTab", "EnvTab" and "ZoomFactor", in that order, each at its
// first entry. [ui]
void addUiParameters(Steinberg::Vst::ParameterContainer& container);

} // namespace Vantle
