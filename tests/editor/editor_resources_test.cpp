/*
 * Checks that the GUI toolkit's resource reader returns the loader's bytes once the editor
 * resources are registered, and nothing once they are unregistered.
 */
#include "editor/editor_resources.h"

#include "gui/platform/resource_reader.h"
#include "vst/platform_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantle::Test
{
namespace
{

TEST(EditorResources, TheToolkitReadsTheModulesResourcesByName)
{
    registerEditorResources();
    const PluginBase::DataResource map = PluginBase::loadDataResource("midimapping");
    ASSERT_NE(map.data, nullptr);
    // The name's capitals differ from the loader's, so the test expects the lookup to ignore case.
    const auto read = VSTGUI::readResource("MidiMapping");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, std::vector<uint8_t>(map.data, map.data + map.size));
    EXPECT_FALSE(VSTGUI::readResource("no such resource"));

    unregisterEditorResources();
    EXPECT_FALSE(VSTGUI::readResource("midimapping"));
}

} // namespace
} // namespace Vantle::Test
