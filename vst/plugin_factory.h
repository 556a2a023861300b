#pragma once

// The object a host gets from GetPluginFactory: it describes the vendor and
// the registered classes and creates their instances. Reference counted like
// every VST3 object; the module keeps one instance at a time (module_factory.h).
// [ui] Registration happens before the factory is handed out; the host's
// queries and createInstance come from its UI thread.

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <atomic>
#include <vector>

namespace VstImpl
{

class CPluginFactory final : public Steinberg::IPluginFactory3
{
public:
    // Creates one instance with one reference held by the caller, or null.
    // Must not throw; the context is the one given at registration.
    using CreateFunction = Steinberg::FUnknown* (*)(void* context);

    // Starts with one reference held by the caller.
    explicit CPluginFactory(const Steinberg::PFactoryInfo& info);
    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    // False for a null create function or a class id already registered.
    // The UTF-8 texts of the description are also kept as UTF-16 for
    // getClassInfoUnicode. May throw on allocation.
    bool registerClass(const Steinberg::PClassInfo2& info, CreateFunction create,
                       void* context = nullptr);
    bool isClassRegistered(const Steinberg::FUID& cid) const;

    // Adds a reference unless the count has already reached zero (the object
    // is being destroyed); lets the module's holder reuse a live factory only.
    bool tryAddRef() noexcept;

    Steinberg::FUnknown* getHostContext() const { return hostContext; }

    // FUnknown: FUnknown, IPluginFactory, IPluginFactory2 and IPluginFactory3.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IPluginFactory
    Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32 index,
                                               Steinberg::PClassInfo* info) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString cid, Steinberg::FIDString iid,
                                                 void** obj) override;

    // IPluginFactory2
    Steinberg::tresult PLUGIN_API getClassInfo2(Steinberg::int32 index,
                                                Steinberg::PClassInfo2* info) override;

    // IPluginFactory3
    Steinberg::tresult PLUGIN_API getClassInfoUnicode(Steinberg::int32 index,
                                                      Steinberg::PClassInfoW* info) override;
    Steinberg::tresult PLUGIN_API setHostContext(Steinberg::FUnknown* context) override;

private:
    struct ClassEntry
    {
        Steinberg::PClassInfo2 info;
        Steinberg::PClassInfoW infoW;
        CreateFunction create = nullptr;
        void* context = nullptr;
    };

    // Only release() may destroy the object.
    ~CPluginFactory();

    const ClassEntry* entryAt(Steinberg::int32 index) const;

    std::atomic<Steinberg::uint32> refCount{1};
    Steinberg::PFactoryInfo factoryInfo;
    std::vector<ClassEntry> classes;
    Steinberg::IPtr<Steinberg::FUnknown> hostContext;
};

} // namespace VstImpl
