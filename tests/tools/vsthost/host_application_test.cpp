// The host's name, and the messages and attribute lists it makes for a plug-in.

#include "tools/vsthost/host_application.h"

#include "tests/support/allocation_counter.h"
#include "tools/vsthost/host_message.h"

#include "pluginterfaces/base/ibstream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Vantle::VstHost;

TEST(HostApplication, CreatesMessagesWithOwnAttributes)
{
    HostApplication host(u"Vantle Test Host");
    String128 name = {};
    ASSERT_EQ(host.getName(name), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(name)), u"Vantle Test Host");

    IMessage* message = allocateMessage(&host);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getMessageID(), nullptr);
    message->setMessageID("Hello");
    EXPECT_STREQ(message->getMessageID(), "Hello");
    ASSERT_NE(message->getAttributes(), nullptr);
    EXPECT_EQ(message->getAttributes()->setFloat("v", 1.0), kResultOk);
    EXPECT_EQ(message->release(), 0u);

    TUID cid;
    TUID iid;
    IAttributeList::iid.toTUID(cid);
    IAttributeList::iid.toTUID(iid);
    void* obj = nullptr;
    ASSERT_EQ(host.createInstance(cid, iid, &obj), kResultOk);
    EXPECT_EQ(static_cast<IAttributeList*>(obj)->release(), 0u);

    IBStream::iid.toTUID(cid);
    obj = &host;
    EXPECT_EQ(host.createInstance(cid, iid, &obj), kResultFalse);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(host.createdObjects(), 2);
    EXPECT_EQ(host.refCount(), 1u);
}

// The plug-in calls the host from its own code: a failed allocation inside a host object must
// come back as a result code, never as an exception. A new message takes two allocations
// (itself, then its attribute list), and either may fail; a failed id leaves none.
TEST(HostApplication, AFailedAllocationAnswersOutOfMemory)
{
    HostApplication host(u"Vantle Test Host");
    TUID cid;
    TUID iid;
    IMessage::iid.toTUID(cid);
    IMessage::iid.toTUID(iid);
    for (const std::size_t failAt : {std::size_t{0}, std::size_t{1}})
    {
        SCOPED_TRACE(failAt);
        void* obj = &host;
        tresult result = kResultOk;
        {
            const Vantle::Test::AllocationFailure failure(failAt);
            result = host.createInstance(cid, iid, &obj);
            EXPECT_TRUE(failure.failed());
        }
        EXPECT_EQ(result, kOutOfMemory);
        EXPECT_EQ(obj, nullptr);
    }
    EXPECT_EQ(host.createdObjects(), 0);

    HostMessage message;
    {
        const Vantle::Test::AllocationFailure failure(0);
        message.setMessageID("an id longer than any small-string buffer");
    }
    EXPECT_EQ(message.getMessageID(), nullptr) << "no id rather than half of one";
}
