/*
 * Finds a parameter's ParameterInfo by a linear scan over the edit controller's list. Both public
 * functions share the scan. Each fills a local ParameterInfo and converts one field to UTF-8,
 * returning an empty string when the controller is null or no entry matches.
 */
#include "editor/parameter_info_scan.h"

#include "vst/string128.h"

namespace VSTGUI
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// The count is asked on every step: nothing here assumes the list is fixed.
const ParameterInfo* findInfo(IEditController* controller, ParamID tag, ParameterInfo& info)
{
    if (!controller) return nullptr;
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
        if (controller->getParameterInfo(i, info) == kResultOk && info.id == tag) return &info;
    return nullptr;
}

} // namespace

std::string getParameterInfoUnits(IEditController* controller, ParamID tag)
{
    ParameterInfo info{};
    const ParameterInfo* found = findInfo(controller, tag, info);
    return found ? VstImpl::toUtf8(found->units) : std::string();
}

std::string getParameterInfoTitle(IEditController* controller, ParamID tag)
{
    ParameterInfo info{};
    const ParameterInfo* found = findInfo(controller, tag, info);
    return found ? VstImpl::toUtf8(found->title) : std::string();
}

} // namespace VSTGUI
