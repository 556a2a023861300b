// Values of four kinds kept apart under their keys, strings cut to the caller's buffer.

#include "tools/vsthost/host_attribute_list.h"

#include "tests/support/allocation_counter.h"
#include "tools/vsthost/utf16_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Vantle::VstHost;

// One value of each kind, each under its own key.
TEST(HostAttributeList, KeepsKindsApartAndCutsStrings)
{
    HostAttributeList list;
    list.setInt("n", 5);
    list.setFloat("x", 0.5);
    list.setString("s", reinterpret_cast<const TChar*>(u"hello"));
    const char blob[] = {1, 2, 3};
    list.setBinary("b", blob, 3);

    int64 n = 0;
    double x = 0.0;
    EXPECT_EQ(list.getInt("n", n), kResultOk);
    EXPECT_EQ(n, 5);
    // Each key keeps its kind: asking for an int's value as a float is refused.
    EXPECT_EQ(list.getFloat("n", x), kResultFalse) << "an int is not a float";
    EXPECT_EQ(list.getFloat("x", x), kResultOk);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(list.getInt("missing", n), kResultFalse);

    // The size is given in bytes: sizeof(small) is 6, room for two UTF-16 characters and the
    // terminator, so "hello" comes back as "he".
    TChar small[3] = {};
    EXPECT_EQ(list.getString("s", small, sizeof(small)), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(small)), u"he");

    const void* data = nullptr;
    uint32 size = 0;
    ASSERT_EQ(list.getBinary("b", data, size), kResultOk);
    ASSERT_EQ(size, 3u);
    // The pointer refers to the stored copy of the three bytes.
    EXPECT_EQ(static_cast<const char*>(data)[2], 3);
}

TEST(HostAttributeList, AValueThatCannotBeStoredAnswersOutOfMemory)
{
    HostAttributeList list;
    {
        // Fails the first allocation, the one that stores the long text.
        const Vantle::Test::AllocationFailure failure(0);
        EXPECT_EQ(list.setString("s", asTChar(u"a text longer than any small-string buffer")),
                  kOutOfMemory);
        EXPECT_TRUE(failure.failed());
    }
    // A value that could not be stored leaves no key behind and no entry in setOrder.
    EXPECT_FALSE(list.contains("s"));
    EXPECT_TRUE(list.setOrder().empty());
    // After the failure the list still accepts the key.
    EXPECT_EQ(list.setString("s", asTChar(u"kept")), kResultOk);
    EXPECT_EQ(list.setOrder(), std::vector<std::string>{"s"});
}
