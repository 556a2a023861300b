#include "gui/platform/platform_factory.h"

#include "gui/platform/process_wide.h"

namespace VSTGUI
{
namespace
{

// Timers keep a reference to its queue, and a host may stop them from its exit handlers.
constinit ProcessWide<std::unique_ptr<IPlatformFactory>> installed;

} // namespace

const IPlatformFactory& getPlatformFactory()
{
    auto& factory = installed.get();
    if (!factory) factory = makeDefaultPlatformFactory();
    return *factory;
}

void initPlatform(std::unique_ptr<IPlatformFactory> factory)
{
    installed.get() = std::move(factory);
}

} // namespace VSTGUI
