#include "editor/ui_parameters.h"

#include "editor/zoom_factors.h"
#include "vst/string128.h"

#include <initializer_list>
#include <string_view>

namespace Vantle
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// List parameters the editor's tabs and menus bind to: automatable so the
// editor's controls treat them like any list, in the root unit, no units.
constexpr int32 kUiParameterFlags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList;

StringListParameter* makeList(const char* title, ParamID tag,
                              std::initializer_list<std::string_view> entries)
{
    String128 wideTitle{};
    VstImpl::copyToString128(title, wideTitle);
    auto* parameter =
        new StringListParameter(wideTitle, tag, nullptr, kUiParameterFlags, kRootUnitId);
    for (std::string_view entry : entries)
    {
        String128 text{};
        VstImpl::copyToString128(entry, text);
        parameter->appendString(text);
    }
    return parameter;
}

} // namespace

bool isUiParameterTag(ParamID tag) noexcept
{
    return tag == kDisplayTabTag || tag == kEnvTabTag || tag == kZoomFactorTag;
}

void addUiParameters(ParameterContainer& container)
{
    container.addParameter(
        makeList("DisplayTab", kDisplayTabTag, {"MODULATION", "STEP SEQ", "EFFECTS", "GLOBAL"}));
    container.addParameter(makeList("EnvTab", kEnvTabTag, {"FILT ENV", "MOD ENV"}));
    container.addParameter(
        makeList("ZoomFactor", kZoomFactorTag,
                 {zoomFactors[0].label, zoomFactors[1].label, zoomFactors[2].label,
                  zoomFactors[3].label, zoomFactors[4].label}));
}

} // namespace Vantle
