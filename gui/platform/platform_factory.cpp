#include "gui/platform/platform_factory.h"

namespace VSTGUI
{
namespace
{

std::unique_ptr<IPlatformFactory>& installed()
{
    static std::unique_ptr<IPlatformFactory> factory;
    return factory;
}

} // namespace

const IPlatformFactory& getPlatformFactory()
{
    auto& factory = installed();
    if (!factory) factory = makeDefaultPlatformFactory();
    return *factory;
}

void initPlatform(std::unique_ptr<IPlatformFactory> factory)
{
    installed() = std::move(factory);
}

} // namespace VSTGUI
