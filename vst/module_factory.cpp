#include "vst/module_factory.h"

#include <mutex>
#include <new>

namespace VstImpl
{

namespace
{

// Guards the pointer, not the factory: a host may release its last reference
// on one thread while another asks for the factory.
std::mutex& factoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

CPluginFactory* moduleFactory = nullptr;

} // namespace

Steinberg::IPluginFactory* getModuleFactory(const Steinberg::PFactoryInfo& info,
                                            RegisterClasses registerClasses) noexcept
{
    if (!registerClasses) return nullptr;
    std::unique_lock lock(factoryMutex());
    // A factory whose count already reached zero is inside its destructor,
    // waiting for this lock to unregister itself; it must not be revived.
    if (moduleFactory && moduleFactory->tryAddRef()) return moduleFactory;

    auto* factory = new (std::nothrow) CPluginFactory(info);
    if (!factory) return nullptr;
    bool registered = false;
    try
    {
        registered = registerClasses(*factory);
    }
    catch (...)
    {
        registered = false;
    }
    if (!registered)
    {
        // Released outside the lock: the destructor takes it too.
        lock.unlock();
        factory->release();
        return nullptr;
    }
    moduleFactory = factory;
    return factory;
}

void forgetModuleFactory(const CPluginFactory* factory) noexcept
{
    std::lock_guard lock(factoryMutex());
    if (moduleFactory == factory) moduleFactory = nullptr;
}

} // namespace VstImpl
