/*
 * Checks the resource table generated for the tests: every byte value survives the generator, a
 * file with no bytes is kept with size zero, and findResource matches a name while ignoring ASCII
 * case and nothing else. embeddedResources is only declared here and gives the table both tests
 * look in.
 */
#include "vst/embedded_resources.h"

#include <gtest/gtest.h>

// Defined by the generated source of vantle_vst_test_resources.
namespace Vantle::Test
{
std::span<const PluginBase::EmbeddedResource> embeddedResources() noexcept;
}

using PluginBase::findResource;

TEST(EmbeddedResources, GeneratorKeepsEveryByteValueAndEmptyFiles)
{
    const auto table = Vantle::Test::embeddedResources();
    // Exactly the two files, so the generator neither dropped the empty one nor added entries.
    ASSERT_EQ(table.size(), 2u);

    const PluginBase::EmbeddedResource* all = findResource(table, "AllBytes");
    ASSERT_NE(all, nullptr);
    // 0..255 then 0, 1, 2: a last row shorter than the generator's 16 bytes.
    ASSERT_EQ(all->size, 259u);
    // Each byte equals its index modulo 256: byte 256 reads 0 and byte 258 reads 2.
    for (std::uint32_t i = 0; i < all->size; ++i)
        ASSERT_EQ(all->data[i], i % 256) << "byte " << i;

    const PluginBase::EmbeddedResource* empty = findResource(table, "Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size, 0u);
}

TEST(EmbeddedResources, LookupIgnoresAsciiCaseOnly)
{
    const auto table = Vantle::Test::embeddedResources();
    struct Case
    {
        const char* name;
        bool found;
    };
    // A prefix, a trailing space and the empty name all miss, so only whole names match once case
    // is folded.
    constexpr Case cases[] = {
        {"allbytes", true},   {"ALLBYTES", true}, {"aLLbYTES", true}, {"AllByte", false},
        {"AllBytes ", false}, {"", false},        {"EMPTY", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findResource(table, c.name) != nullptr, c.found);
    }
}
