#include "editor/ui_parameters.h"

#include "editor/zoom_factors.h"
#include "vst/add_owned_parameter.h"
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

IPtr<Parameter> makeList(const char* title, ParamID tag,
                         std::initializer_list<std::string_view> entries)
{
    String128 wideTitle{};
    VstImpl::copyToString128(title, wideTitle);
    auto parameter =
        owned(new StringListParameter(wideTitle, tag, nullptr, kUiParameterFlags, kRootUnitId));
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
    // A container that runs out of memory half-way leaks nothing.
    VstImpl::addOwnedParameter(
        container,
        makeList("DisplayTab", kDisplayTabTag, {"MODULATION", "STEP SEQ", "EFFECTS", "GLOBAL"}));
    VstImpl::addOwnedParameter(container, makeList("EnvTab", kEnvTabTag, {"FILT ENV", "MOD ENV"}));
    VstImpl::addOwnedParameter(
        container, makeList("ZoomFactor", kZoomFactorTag,
                            {zoomFactors[0].label, zoomFactors[1].label, zoomFactors[2].label,
                             zoomFactors[3].label, zoomFactors[4].label}));
}

} // namespace Vantle
