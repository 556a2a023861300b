/*
 * Tests the VST 3 plug-in factory, and the module-level accessor that hands it out, using a dummy
 * plug-in class that counts its live instances. Each fixture test builds a factory and registers a
 * processor class and then a controller class. On teardown it drops the factory and requires that
 * every created instance is gone. The tests cover the reported factory and class information in
 * narrow and UTF-16 form, argument checks, and instance creation with each class's registered
 * context. They also cover interface queries, the host context reference, and how getModuleFactory
 * shares one factory until its last release and retries after a failed registration.
 */
#include "vst/plugin_factory.h"

#include "vst/module_factory.h"

#include "tools/vsthost/host_application.h"

#include "pluginterfaces/base/ibstream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

using namespace Steinberg;
using VstImpl::CPluginFactory;

namespace
{

// The SDK's char16 is wchar_t on Windows and char16_t elsewhere; both hold UTF-16 units.
std::u16string text16(const char16* text)
{
    // Copies one unit at a time up to the terminator, which is not copied. The argument must be
    // non-null and terminated; an empty field gives an empty string.
    std::u16string out;
    for (; *text != 0; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

// Arbitrary, distinct class IDs. The fixture never registers kUnknownCid, so every lookup of it
// must fail.
const FUID kProcessorCid(0x11111111, 0x22222222, 0x33333333, 0x44444444);
const FUID kControllerCid(0x55555555, 0x66666666, 0x77777777, 0x88888888);
const FUID kUnknownCid(0x99999999, 0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCCCC);

// Raised in DummyPlugin's constructor and lowered in its destructor. Tests read it to see how many
// instances the factory left alive, and TearDown requires it back at zero.
std::atomic<int> liveObjects{0};

// A minimal plug-in class: counts its live instances so a test sees what the
// factory created and destroyed.
class DummyPlugin final : public IPluginBase
{
public:
    // Keeps the context pointer that the create function received, so a test can compare it with
    // what was registered for the class.
    explicit DummyPlugin(void* context)
        : context(context)
    {
        ++liveObjects;
    }

    // Answers only FUnknown and IPluginBase, adding a reference for the caller on success. Any
    // other ID clears the output and returns kNoInterface, which the factory must pass on for an
    // interface the class lacks.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(iid, IPluginBase::iid))
        {
            addRef();
            *obj = static_cast<IPluginBase*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++refs; }
    // Deletes the object when the count reaches zero. The returned count lets a test check that
    // the caller held the last reference.
    uint32 PLUGIN_API release() override
    {
        const uint32 count = --refs;
        if (count == 0) delete this;
        return count;
    }
    tresult PLUGIN_API initialize(FUnknown*) override { return kResultOk; }
    tresult PLUGIN_API terminate() override { return kResultOk; }

    void* const context;

private:
    // Private, so an instance can end only through release.
    ~DummyPlugin() { --liveObjects; }
    // Starts at 1, the creator's reference. queryInterface adds a second, so the creation test,
    // which sees release return 0, shows that the factory gave its own reference back.
    std::atomic<uint32> refs{1};
};

// The create function of every class the fixture registers. It returns a new instance that already
// holds one reference.
FUnknown* createDummy(void* context)
{
    return static_cast<IPluginBase*>(new DummyPlugin(context));
}

// A create function that fails, used to see createInstance report kOutOfMemory and clear its
// output.
FUnknown* createNothing(void*)
{
    return nullptr;
}

// Factory information shared by all tests. Vendor, URL, e-mail and the kUnicode flag are expected
// back unchanged from getFactoryInfo.
const PFactoryInfo kFactoryInfo("Tolvek", "https://example.invalid", "mailto:info@example.invalid",
                                PFactoryInfo::kUnicode);

// Processor class with class flags 1 and a subcategory list, so the PClassInfo2 fields can be
// checked one by one.
PClassInfo2 processorInfo()
{
    return PClassInfo2(kProcessorCid, PClassInfo::kManyInstances, "Audio Module Class", "Vantle", 1,
                       "Instrument|Synth", "", "2023.10", "VST 3.7.8");
}

// Controller with empty subcategories and vendor, so empty strings are checked both in narrow form
// and after widening to UTF-16.
PClassInfo2 controllerInfo()
{
    return PClassInfo2(kControllerCid, PClassInfo::kManyInstances, "Component Controller Class",
                       "Vantle Controller", 0, "", "", "2023.10", "VST 3.7.8");
}

// Its address is the context registered with the processor class. The controller is registered
// without one, so its instances see nullptr.
int processorContext = 7;

// Registers the processor first, so it gets index 0 and the controller index 1. && stops at the
// first refusal.
bool registerTwoClasses(CPluginFactory& factory)
{
    return factory.registerClass(processorInfo(), &createDummy, &processorContext) &&
           factory.registerClass(controllerInfo(), &createDummy);
}

struct FactoryTest : ::testing::Test
{
    void SetUp() override
    {
        // owned adopts the reference the new factory starts with, so clearing the pointer in
        // TearDown drops the last one.
        factory = owned(new CPluginFactory(kFactoryInfo));
        ASSERT_TRUE(registerTwoClasses(*factory));
    }
    void TearDown() override
    {
        // Releasing the factory before the count check means any instance still alive afterwards
        // shows up as a leak.
        factory = nullptr;
        EXPECT_EQ(liveObjects.load(), 0) << "every created instance was destroyed";
    }

    IPtr<CPluginFactory> factory;
};

} // namespace

TEST_F(FactoryTest, ReportsVendorAndTwoClassesInRegistrationOrder)
{
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Tolvek");
    EXPECT_STREQ(info.url, "https://example.invalid");
    EXPECT_STREQ(info.email, "mailto:info@example.invalid");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    // Index order is registration order, and two registrations give exactly two classes.
    ASSERT_EQ(factory->countClasses(), 2);

    // The narrow PClassInfo view of index 0 must carry the shared fields of the PClassInfo2 that
    // was registered.
    PClassInfo first;
    ASSERT_EQ(factory->getClassInfo(0, &first), kResultOk);
    EXPECT_TRUE(FUID::fromTUID(first.cid) == kProcessorCid);
    EXPECT_EQ(first.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(first.category, "Audio Module Class");
    EXPECT_STREQ(first.name, "Vantle");

    PClassInfo2 processor;
    ASSERT_EQ(factory->getClassInfo2(0, &processor), kResultOk);
    EXPECT_EQ(processor.classFlags, 1u);
    EXPECT_STREQ(processor.subCategories, "Instrument|Synth");
    EXPECT_STREQ(processor.version, "2023.10");
    EXPECT_STREQ(processor.sdkVersion, "VST 3.7.8");

    PClassInfo2 controller;
    ASSERT_EQ(factory->getClassInfo2(1, &controller), kResultOk);
    EXPECT_TRUE(FUID::fromTUID(controller.cid) == kControllerCid);
    EXPECT_STREQ(controller.category, "Component Controller Class");
    EXPECT_STREQ(controller.name, "Vantle Controller");
    EXPECT_EQ(controller.classFlags, 0u);
    EXPECT_STREQ(controller.subCategories, "");
    EXPECT_STREQ(controller.vendor, "");
}

TEST_F(FactoryTest, RefusesBadIndicesAndNullOutputs)
{
    PClassInfo info;
    PClassInfo2 info2;
    PClassInfoW infoW;
    // -1 is below the range, 2 equals the class count and so is one past the last index, and 1000
    // is far out. All three getters must refuse each of them.
    for (int32 index : {-1, 2, 1000})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(factory->getClassInfo(index, &info), kInvalidArgument);
        EXPECT_EQ(factory->getClassInfo2(index, &info2), kInvalidArgument);
        EXPECT_EQ(factory->getClassInfoUnicode(index, &infoW), kInvalidArgument);
    }
    EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo2(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfoUnicode(0, nullptr), kInvalidArgument);
}

TEST_F(FactoryTest, UnicodeInfoCarriesTheSameClass)
{
    PClassInfoW info;
    // Index 1 is the controller. Category and subcategories stay narrow, while name, vendor,
    // version and SDK version come back as UTF-16.
    ASSERT_EQ(factory->getClassInfoUnicode(1, &info), kResultOk);
    EXPECT_TRUE(FUID::fromTUID(info.cid) == kControllerCid);
    EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(info.category, "Component Controller Class");
    EXPECT_EQ(text16(info.name), u"Vantle Controller");
    EXPECT_EQ(info.classFlags, 0u);
    EXPECT_STREQ(info.subCategories, "");
    EXPECT_EQ(text16(info.vendor), u"");
    EXPECT_EQ(text16(info.version), u"2023.10");
    EXPECT_EQ(text16(info.sdkVersion), u"VST 3.7.8");
}

TEST(PluginFactory, UnicodeInfoDecodesUtf8Names)
{
    struct Case
    {
        const char* name;
        std::string utf8;
        std::u16string expect;
    };
    // Each case writes raw bytes into the name field and compares the UTF-16 name the factory
    // derives; malformed input turns into U+FFFD rather than a failure. A 64-byte name yields 63
    // units, so only 63 bytes are read. In the last case only the first byte of the trailing
    // 4-byte sequence, at index 62, lies within them, giving one replacement.
    const Case cases[] = {
        {"ascii", "Vantle", u"Vantle"},
        {"two-byte", "Synth\xC3\xA9", u"Synth\u00E9"},
        {"three-byte", "\xE2\x82\xAC 5", u"\u20AC 5"},
        {"outside the basic plane", "G\xF0\x9D\x84\x9E", u"G\U0001D11E"},
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"overlong encoding", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80!", u"\uFFFD\uFFFD\uFFFD!"},
        {"cut sequence", "ok\xE2\x82", u"ok\uFFFD\uFFFD"},
        {"field filled to the brim", std::string(64, 'x'), std::u16string(63, u'x')},
        {"sequence cut by the end of the field", std::string(62, 'x') + "\xF0\x9D\x84\x9E",
         std::u16string(62, u'x') + u"\uFFFD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new factory for each case, so every registration lands at index 0.
        auto factory = owned(new CPluginFactory(kFactoryInfo));
        PClassInfo2 info = processorInfo();
        // Zeroing first terminates names shorter than the field; a name as long as the field is
        // copied without a terminator.
        std::memset(info.name, 0, sizeof(info.name));
        std::memcpy(info.name, c.utf8.data(), std::min(c.utf8.size(), sizeof(info.name)));
        ASSERT_TRUE(factory->registerClass(info, &createDummy));
        PClassInfoW unicode;
        ASSERT_EQ(factory->getClassInfoUnicode(0, &unicode), kResultOk);
        EXPECT_EQ(text16(unicode.name), c.expect);
    }
}

TEST_F(FactoryTest, CreateInstanceMatchesClassAndInterface)
{
    struct Case
    {
        const char* name;
        FUID cid;
        FUID iid;
        tresult result;
    };
    // An unknown class and an interface the class lacks both give kNoInterface, and either way
    // nothing may stay alive afterwards.
    const Case cases[] = {
        {"processor as IPluginBase", kProcessorCid, IPluginBase::iid, kResultOk},
        {"controller as FUnknown", kControllerCid, FUnknown::iid, kResultOk},
        {"interface the class lacks", kProcessorCid, IBStream::iid, kNoInterface},
        {"unknown class", kUnknownCid, IPluginBase::iid, kNoInterface},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A non-null sentinel, so the test sees failure write nullptr rather than leave the output
        // as it was.
        void* obj = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(factory->createInstance(c.cid, c.iid, &obj), c.result);
        if (c.result == kResultOk)
        {
            ASSERT_NE(obj, nullptr);
            // The factory has already given back its own reference, so exactly one instance is
            // alive.
            EXPECT_EQ(liveObjects.load(), 1);
            auto* instance = static_cast<FUnknown*>(obj);
            EXPECT_EQ(instance->release(), 0u) << "the caller holds the only reference";
        }
        else
            EXPECT_EQ(obj, nullptr);
        EXPECT_EQ(liveObjects.load(), 0);
    }
}

TEST_F(FactoryTest, CreateFunctionGetsItsRegisteredContext)
{
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(kProcessorCid, IPluginBase::iid, &obj), kResultOk);
    // obj holds an IPluginBase pointer, so it is cast to that type before going down to
    // DummyPlugin.
    auto* plugin = static_cast<DummyPlugin*>(static_cast<IPluginBase*>(obj));
    EXPECT_EQ(plugin->context, &processorContext);
    plugin->release();
    ASSERT_EQ(factory->createInstance(kControllerCid, IPluginBase::iid, &obj), kResultOk);
    plugin = static_cast<DummyPlugin*>(static_cast<IPluginBase*>(obj));
    EXPECT_EQ(plugin->context, nullptr);
    plugin->release();
}

TEST_F(FactoryTest, CreateInstanceRefusesNullArgumentsAndFailedCreation)
{
    void* obj = nullptr;
    // Each of the three pointer arguments is checked on its own.
    EXPECT_EQ(factory->createInstance(nullptr, IPluginBase::iid, &obj), kInvalidArgument);
    EXPECT_EQ(factory->createInstance(kProcessorCid, nullptr, &obj), kInvalidArgument);
    EXPECT_EQ(factory->createInstance(kProcessorCid, IPluginBase::iid, nullptr), kInvalidArgument);

    PClassInfo2 info = processorInfo();
    // A new class ID, so this registration is not refused as a duplicate of the processor.
    FUID(0x1, 0x2, 0x3, 0x4).toTUID(info.cid);
    ASSERT_TRUE(factory->registerClass(info, &createNothing));
    obj = reinterpret_cast<void*>(0x1);
    // A create function that returns nullptr is reported as kOutOfMemory.
    EXPECT_EQ(factory->createInstance(FUID(0x1, 0x2, 0x3, 0x4), IPluginBase::iid, &obj),
              kOutOfMemory);
    EXPECT_EQ(obj, nullptr);
}

TEST_F(FactoryTest, RegistrationRefusesDuplicatesAndMissingCreateFunction)
{
    // Re-registering an existing class ID fails, and so does a new ID without a create function.
    // Neither changes the count.
    EXPECT_FALSE(factory->registerClass(controllerInfo(), &createDummy));
    PClassInfo2 info = processorInfo();
    kUnknownCid.toTUID(info.cid);
    EXPECT_FALSE(factory->registerClass(info, nullptr));
    EXPECT_EQ(factory->countClasses(), 2);
    EXPECT_TRUE(factory->isClassRegistered(kControllerCid));
    EXPECT_FALSE(factory->isClassRegistered(kUnknownCid));
}

TEST_F(FactoryTest, AnswersEveryFactoryVersionAsOneObject)
{
    for (const FUID& iid :
         {FUnknown::iid, IPluginFactory::iid, IPluginFactory2::iid, IPluginFactory3::iid})
    {
        void* obj = nullptr;
        // Every factory interface version resolves to the same object, handed out as its
        // IPluginFactory3 pointer.
        ASSERT_EQ(factory->queryInterface(iid, &obj), kResultOk);
        EXPECT_EQ(obj, static_cast<IPluginFactory3*>(factory.get()));
        // Each successful query added a reference, which is given back here so that TearDown's
        // release is the last.
        factory->release();
    }
    // Preset to non-null, so the refused query must clear it.
    void* obj = factory.get();
    EXPECT_EQ(factory->queryInterface(IPluginBase::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
}

TEST(PluginFactory, HoldsTheHostContextUntilDestroyed)
{
    Vantle::VstHost::HostApplication host{u"Vantle Test Host"};
    // A raw pointer whose starting reference is released by hand below, which destroys the
    // factory.
    auto* factory = new CPluginFactory(kFactoryInfo);
    EXPECT_EQ(factory->setHostContext(&host), kResultOk);
    EXPECT_EQ(factory->getHostContext(), &host);
    // The factory holds its own reference to the host context, next to the host's.
    EXPECT_EQ(host.refCount(), 2u);
    factory->release();
    // Destroying the factory gave that reference back.
    EXPECT_EQ(host.refCount(), 1u);
}

// The module keeps one factory; GetPluginFactory hands it out with a new
// reference each time and builds a fresh one after the last release.
namespace
{

// Counts calls of the registration function, which shows whether getModuleFactory built a new
// factory or reused the kept one.
int registrations = 0;

bool countingRegistration(CPluginFactory& factory)
{
    ++registrations;
    return registerTwoClasses(factory);
}

IPluginFactory* getPluginFactory()
{
    // Every call passes the same information and registration function; reuse is decided inside
    // getModuleFactory.
    return VstImpl::getModuleFactory(kFactoryInfo, &countingRegistration);
}

} // namespace

TEST(ModuleFactory, RepeatedCallsShareOneFactoryUntilLastRelease)
{
    // Reset because the counter outlives each test.
    registrations = 0;
    IPluginFactory* first = getPluginFactory();
    ASSERT_NE(first, nullptr);
    IPluginFactory* second = getPluginFactory();
    EXPECT_EQ(first, second);
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(first->countClasses(), 2);
    // Two references come from the two calls, and this addRef makes three.
    EXPECT_EQ(first->addRef(), 3u) << "two calls hold two references";
    EXPECT_EQ(first->release(), 2u);

    EXPECT_EQ(second->release(), 1u);
    // The last release ends the shared factory, so the next call must build and register a new
    // one.
    EXPECT_EQ(first->release(), 0u);

    IPluginFactory* fresh = getPluginFactory();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(registrations, 2) << "built and registered again";
    EXPECT_EQ(fresh->countClasses(), 2);
    EXPECT_EQ(fresh->release(), 0u);
}

TEST(ModuleFactory, FailedRegistrationYieldsNullAndIsRetried)
{
    // Static, so the lambda can read it without a capture.
    static bool fail = true;
    auto flaky = [](CPluginFactory& factory)
    {
        if (fail) return false;
        return registerTwoClasses(factory);
    };
    // A refused registration, a throwing one and a missing function each yield nullptr; the
    // exception does not reach the caller.
    EXPECT_EQ(VstImpl::getModuleFactory(kFactoryInfo, flaky), nullptr);
    auto throwing = [](CPluginFactory&) -> bool { throw std::bad_alloc(); };
    EXPECT_EQ(VstImpl::getModuleFactory(kFactoryInfo, throwing), nullptr);
    EXPECT_EQ(VstImpl::getModuleFactory(kFactoryInfo, nullptr), nullptr);

    fail = false;
    // The failures kept no factory, so this call registers again and now succeeds.
    IPluginFactory* factory = VstImpl::getModuleFactory(kFactoryInfo, flaky);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->countClasses(), 2);
    // This caller held the only reference.
    EXPECT_EQ(factory->release(), 0u);
}
