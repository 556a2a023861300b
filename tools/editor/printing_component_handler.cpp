/*
 * Answers each IComponentHandler call by writing one line to the stream given at construction, for
 * example 'performEdit 0x1A 0.5', and always reports success.
 */
#include "tools/editor/printing_component_handler.h"

#include <cstdio>
#include <string>

namespace Vantle::EditorHost
{
namespace
{

// Parameter ids are written in hex with an 0x prefix. Sixteen chars hold the longest 32-bit value,
// 0xFFFFFFFF, plus the terminator.
std::string hexTag(Steinberg::Vst::ParamID id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(id));
    return text;
}

} // namespace

Steinberg::tresult PLUGIN_API PrintingComponentHandler::beginEdit(Steinberg::Vst::ParamID id)
{
    out << "beginEdit " << hexTag(id) << '\n';
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API PrintingComponentHandler::performEdit(
    Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized)
{
    out << "performEdit " << hexTag(id) << ' ' << valueNormalized << '\n';
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API PrintingComponentHandler::endEdit(Steinberg::Vst::ParamID id)
{
    out << "endEdit " << hexTag(id) << '\n';
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API PrintingComponentHandler::restartComponent(Steinberg::int32 flags)
{
    out << "restartComponent " << flags << '\n';
    return Steinberg::kResultOk;
}

} // namespace Vantle::EditorHost
