// What the loaded module's factory tells a host, in all three description
// forms, and what it creates.

#include "tests/plugin/bundle_host.h"

#include "plugin/product_factory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::BundleTest;
using Vantle::Test::createInstance;

namespace
{

// One class the factory must report, with every field the three description forms are checked
// against; its position in kClasses is the index passed to getClassInfo, getClassInfo2 and
// getClassInfoUnicode.
struct ExpectedClass
{
    // Used only in SCOPED_TRACE, so a failure says which class it came from; nothing the factory
    // returns is compared with it.
    const char* name;
    // Compared after FUID::fromTUID turns each reported 16-byte id back into an FUID.
    FUID cid;
    const char* category;
    // Expected in the name field of all three forms; the unicode form is compared after wide
    // widens both sides.
    const char* className;
    // Expected in classFlags of PClassInfo2 and PClassInfoW; the plain PClassInfo has no such
    // field.
    uint32 flags;
    // Empty for the controller, so the factory must report an empty string there.
    const char* subCategories;
};

// In the order a host must find them: the processor first.
const ExpectedClass kClasses[] = {
    {"processor", Vantle::kProcessorUID, "Audio Module Class", "Vantle", kDistributable,
     "Instrument|Synth"},
    {"controller", Vantle::kControllerUID, "Component Controller Class", "Vantle Controller", 0,
     ""},
};

// The SDK the module is built against names its own version text.
constexpr const char* kSdkVersion = kVstVersionString;

// Each byte becomes one UTF-16 unit, which matches the real text only while the input is ASCII, as
// the class names passed here are.
std::u16string wide(const char* utf8)
{
    return std::u16string(utf8, utf8 + std::strlen(utf8));
}

// Copies a NUL-terminated field of PClassInfoW into a std::u16string, so EXPECT_EQ compares
// contents and prints both sides instead of comparing pointers.
std::u16string wide(const char16* s)
{
    // The cast lets the SDK's char16 buffer be read as char16_t, which std::u16string needs.
    return std::u16string(reinterpret_cast<const char16_t*>(s));
}

} // namespace

// A null out-pointer must be refused with kInvalidArgument, not written through.
TEST_F(BundleTest, FactoryNamesTheMakerAndSpeaksUnicode)
{
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Tolvek");
    EXPECT_STREQ(info.url, Vantle::kVendorUrl);
    EXPECT_STREQ(info.email, Vantle::kVendorEmail);
    // EXPECT_EQ, not a bit test: kUnicode must be the only flag set.
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);

    // FUnknownPtr queries the factory for IPluginFactory3 and is null when queryInterface refuses.
    FUnknownPtr<IPluginFactory3> factory3(factory);
    ASSERT_TRUE(factory3) << "hosts ask for the unicode descriptions through IPluginFactory3";
}

TEST_F(BundleTest, FactoryDescribesExactlyTheTwoClassesInEveryForm)
{
    FUnknownPtr<IPluginFactory2> factory2(factory);
    FUnknownPtr<IPluginFactory3> factory3(factory);
    ASSERT_TRUE(factory2 && factory3);
    // The count is pinned at 2 before the loop reads kClasses by the same indices, so a third
    // class fails here instead of going unchecked.
    ASSERT_EQ(factory->countClasses(), 2);

    for (int32 index = 0; index < 2; ++index)
    {
        const ExpectedClass& c = kClasses[index];
        SCOPED_TRACE(c.name);

        PClassInfo info;
        ASSERT_EQ(factory->getClassInfo(index, &info), kResultOk);
        EXPECT_EQ(FUID::fromTUID(info.cid), c.cid);
        EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(info.category, c.category);
        EXPECT_STREQ(info.name, c.className);

        // PClassInfo2 repeats the PClassInfo fields and adds flags, subcategories, vendor, version
        // and SDK version; each shared field must agree with the first form.
        PClassInfo2 info2;
        ASSERT_EQ(factory2->getClassInfo2(index, &info2), kResultOk);
        EXPECT_EQ(FUID::fromTUID(info2.cid), c.cid);
        EXPECT_EQ(info2.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(info2.category, c.category);
        EXPECT_STREQ(info2.name, c.className);
        EXPECT_EQ(info2.classFlags, c.flags);
        EXPECT_STREQ(info2.subCategories, c.subCategories);
        // The class-level vendor is expected empty in both extended forms; only the factory info
        // carries one.
        EXPECT_STREQ(info2.vendor, "");
        EXPECT_STREQ(info2.version, "2023.10");
        EXPECT_STREQ(info2.sdkVersion, kSdkVersion);

        // In PClassInfoW only name, vendor, version and sdkVersion are UTF-16; category and
        // subCategories stay char strings, hence EXPECT_STREQ for those.
        PClassInfoW infoW;
        ASSERT_EQ(factory3->getClassInfoUnicode(index, &infoW), kResultOk);
        EXPECT_EQ(FUID::fromTUID(infoW.cid), c.cid);
        EXPECT_EQ(infoW.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(infoW.category, c.category);
        EXPECT_EQ(wide(infoW.name), wide(c.className));
        EXPECT_EQ(infoW.classFlags, c.flags);
        EXPECT_STREQ(infoW.subCategories, c.subCategories);
        EXPECT_EQ(wide(infoW.vendor), u"");
        EXPECT_EQ(wide(infoW.version), u"2023.10");
        EXPECT_EQ(wide(infoW.sdkVersion), wide(kSdkVersion));
    }

    // Below zero, exactly the count, and the largest int32: every form must refuse each.
    for (const int32 index : {-1, 2, 0x7FFFFFFF})
    {
        SCOPED_TRACE(index);
        PClassInfo info;
        PClassInfo2 info2;
        PClassInfoW infoW;
        EXPECT_NE(factory->getClassInfo(index, &info), kResultOk);
        EXPECT_NE(factory2->getClassInfo2(index, &info2), kResultOk);
        EXPECT_NE(factory3->getClassInfoUnicode(index, &infoW), kResultOk);
    }
}

// The processor class must answer both IComponent and IAudioProcessor, whether asked for at
// creation or reached afterwards through queryInterface.
TEST_F(BundleTest, CreatesBothClassesThroughTheirInterfaces)
{
    IPtr<IComponent> component = createInstance<IComponent>(*factory, Vantle::kProcessorUID);
    ASSERT_TRUE(component);
    EXPECT_TRUE(FUnknownPtr<IAudioProcessor>(component));
    EXPECT_TRUE(createInstance<IAudioProcessor>(*factory, Vantle::kProcessorUID));

    IPtr<IEditController> controller =
        createInstance<IEditController>(*factory, Vantle::kControllerUID);
    ASSERT_TRUE(controller);
    // The controller must also answer IPluginBase, where initialize and terminate live.
    EXPECT_TRUE(FUnknownPtr<IPluginBase>(controller));

    // Each call makes a separate instance.
    EXPECT_NE(createInstance<IComponent>(*factory, Vantle::kProcessorUID).get(), component.get());
}

TEST_F(BundleTest, RefusesUnknownClassesAndInterfacesTheClassLacks)
{
    struct Request
    {
        const char* name;
        FUID cid;
        const TUID& iid;
    };
    // An id no class of the module should carry.
    const FUID unknownClass(0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF);
    // The last request swaps roles, passing the IComponent interface id as class id and the
    // processor's class id as interface id, so neither lookup may match by accident.
    const Request requests[] = {
        {"unknown_class", unknownClass, IComponent::iid.toTUID()},
        {"processor_as_controller", Vantle::kProcessorUID, IEditController::iid.toTUID()},
        {"controller_as_component", Vantle::kControllerUID, IComponent::iid.toTUID()},
        {"interface_ids_swapped", FUID::fromTUID(IComponent::iid.toTUID()),
         Vantle::kProcessorUID.toTUID()},
    };
    for (const Request& r : requests)
    {
        SCOPED_TRACE(r.name);
        // Seeded with a non-null value so the EXPECT_EQ below shows the factory writes nullptr on
        // refusal rather than leaving the pointer as it was.
        void* object = reinterpret_cast<void*>(0x1);
        EXPECT_NE(factory->createInstance(reinterpret_cast<FIDString>(r.cid.toTUID()),
                                          reinterpret_cast<FIDString>(r.iid), &object),
                  kResultOk);
        EXPECT_EQ(object, nullptr);
    }
    // A null out-pointer with a valid class and interface must be refused as well.
    EXPECT_NE(factory->createInstance(reinterpret_cast<FIDString>(Vantle::kProcessorUID.toTUID()),
                                      reinterpret_cast<FIDString>(IComponent::iid.toTUID()),
                                      nullptr),
              kResultOk);
}

// The path a host takes: the processor names its controller's class id, and that id must create an
// IEditController through the same factory.
TEST_F(BundleTest, TheProcessorNamesTheControllerTheFactoryMakes)
{
    IPtr<IComponent> component = createInstance<IComponent>(*factory, Vantle::kProcessorUID);
    ASSERT_TRUE(component);
    TUID controllerId{};
    ASSERT_EQ(component->getControllerClassId(controllerId), kResultOk);
    EXPECT_EQ(FUID::fromTUID(controllerId), Vantle::kControllerUID);
    EXPECT_TRUE(createInstance<IEditController>(*factory, FUID::fromTUID(controllerId)));
}
