// Values of four kinds kept apart under their keys, strings cut to the caller's buffer.

#include "tools/vsthost/host_attribute_list.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Vantle::VstHost;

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
    EXPECT_EQ(list.getFloat("n", x), kResultFalse) << "an int is not a float";
    EXPECT_EQ(list.getFloat("x", x), kResultOk);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(list.getInt("missing", n), kResultFalse);

    TChar small[3] = {};
    EXPECT_EQ(list.getString("s", small, sizeof(small)), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(small)), u"he");

    const void* data = nullptr;
    uint32 size = 0;
    ASSERT_EQ(list.getBinary("b", data, size), kResultOk);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(static_cast<const char*>(data)[2], 3);
}
