/*
 * Each IComponentHandler call appends one record in arrival order and answers kResultOk, so a
 * plug-in never sees the host refuse.
 */
#include "tests/support/vst/recording_component_handler.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::Test
{

tresult PLUGIN_API RecordingComponentHandler::beginEdit(ParamID id)
{
    calls.push_back({Call::BeginEdit, id});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    calls.push_back({Call::PerformEdit, id, valueNormalized});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::endEdit(ParamID id)
{
    calls.push_back({Call::EndEdit, id});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::restartComponent(int32 flags)
{
    // restartComponent has no parameter, so its record carries id 0 and value 0 next to the flags.
    calls.push_back({Call::RestartComponent, 0, 0.0, flags});
    return kResultOk;
}

} // namespace Vantle::Test
