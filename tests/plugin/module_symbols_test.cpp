// The version script keeps every name of our own code out of the module's dynamic symbol
// table, or a host that carries another copy of the same library code could bind to ours (or
// we to its). The names are taken from the linked code itself, so a renamed function is still
// looked for under its new name.

#include "plugin/audio_component.h"
#include "plugin/controller_instance.h"
#include "plugin/product_factory.h"
#include "tests/plugin/loaded_bundle.h"
#include "vst/module_entry.h"
#include "vst/module_factory.h"

#include "pluginterfaces/base/funknown.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace Vantle::Test
{
namespace
{

struct LinkedFunction
{
    const char* name;
    void* address;
};

template <typename Function>
void* addressOf(Function* function)
{
    return reinterpret_cast<void*>(function);
}

TEST(ModuleSymbols, NoFunctionOfOursIsFoundInTheModule)
{
    const LinkedFunction functions[] = {
        {"createProcessorInstance", addressOf(&Vantle::createProcessorInstance)},
        {"createControllerInstance", addressOf(&Vantle::createControllerInstance)},
        {"registerProductClasses", addressOf(&Vantle::registerProductClasses)},
        {"moduleEntry", addressOf(&VstImpl::moduleEntry)},
        {"getModuleFactory", addressOf(&VstImpl::getModuleFactory)},
        {"sdk_atomicAdd", addressOf(&Steinberg::FUnknownPrivate::atomicAdd)},
    };
    Vantle::Test::LoadedBundle module;
    ASSERT_TRUE(module.load()) << Vantle::Test::loadError();
    for (const LinkedFunction& function : functions)
    {
        SCOPED_TRACE(function.name);
        Dl_info info{};
        ASSERT_NE(dladdr(function.address, &info), 0);
        // This executable exports its symbols, so the linked function has its symbol name.
        ASSERT_NE(info.dli_sname, nullptr);
        EXPECT_EQ(module.symbol(info.dli_sname), nullptr) << info.dli_sname;
    }
}

} // namespace
} // namespace Vantle::Test
