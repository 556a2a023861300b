/*
 * Builds what the factory tells a host: the maker's details and one class record each for the
 * processor and the controller. Both records come from one helper, so they share cardinality,
 * version and SDK version string. registerProductClasses pairs each record with its create
 * function.
 */
#include "plugin/product_factory.h"

#include "plugin/audio_component.h"
#include "plugin/controller_instance.h"
#include "plugin/plugin_ids.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/vsttypes.h"

using namespace Steinberg;

namespace Vantle
{

namespace
{

// kDistributable: the processor runs without the controller in the same
// process (a host may move it to another machine or process).
constexpr uint32 kProcessorClassFlags = Vst::kDistributable;
// No class flags for the controller.
constexpr uint32 kControllerClassFlags = 0;

PClassInfo2 classInfo(const FUID& cid, const char8* category, const char8* name, uint32 flags,
                      const char8* subCategories) noexcept
{
    TUID tuid;
    // PClassInfo2 takes the id in raw TUID form, so the FUID is converted first.
    cid.toTUID(tuid);
    // The empty string is the vendor argument; both classes report kProcessorVersion.
    return PClassInfo2(tuid, PClassInfo::kManyInstances, category, name, static_cast<int32>(flags),
                       subCategories, "", kProcessorVersion, kVstVersionString);
}

} // namespace

PFactoryInfo factoryInfo() noexcept
{
    return PFactoryInfo(kVendor, kVendorUrl, kVendorEmail, PFactoryInfo::kUnicode);
}

PClassInfo2 processorClassInfo() noexcept
{
    return classInfo(kProcessorUID, kVstAudioEffectClass, kProcessorClassName, kProcessorClassFlags,
                     kSubCategories);
}

PClassInfo2 controllerClassInfo() noexcept
{
    return classInfo(kControllerUID, kVstComponentControllerClass, kControllerClassName,
                     kControllerClassFlags, "");
}

bool registerProductClasses(VstImpl::CPluginFactory& factory)
{
    // The && stops at the first refusal, so a refused processor class keeps the controller from
    // being registered.
    return factory.registerClass(processorClassInfo(), &createProcessorInstance) &&
           factory.registerClass(controllerClassInfo(), &createControllerInstance);
}

} // namespace Vantle
