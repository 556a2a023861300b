/*
 * Checks that a VersionController made with a version string writes that string into text labels
 * whose control-tag is exactly "Version" or "VersionAndRevision". Labels with any other tag, or
 * with no tag, keep their text. verifyView returns every view it is given unchanged.
 */
#include "editor/version_controller.h"

#include "gui/lib/controls/text_label.h"
#include "gui/lib/view.h"
#include "gui/uidescription/ui_attributes.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

TEST(VersionController, LabelsTaggedForTheVersionShowIt)
{
    struct Case
    {
        const char* name;
        const char* tag; // null: no control-tag attribute
        const char* shown;
    };
    // The "case_matters" case expects no match for "version", so the tag comparison is
    // case-sensitive.
    constexpr Case cases[] = {
        {"version", "Version", "2023.10"},
        {"version_and_revision", "VersionAndRevision", "2023.10"},
        {"other_tag", "Zoom", "before"},
        {"case_matters", "version", "before"},
        {"no_tag", nullptr, "before"},
    };
    VersionController controller("2023.10");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UIAttributes attributes;
        if (c.tag) attributes.setAttribute("control-tag", c.tag);
        // A fresh label per case starts as "before", so an untouched label still reads "before"
        // afterwards.
        CTextLabel label(CRect(0, 0, 60, 20), "before");
        EXPECT_EQ(controller.verifyView(&label, attributes, nullptr), &label);
        EXPECT_EQ(label.getText(), c.shown);
    }
    // A tagged view that is no text label is left alone.
    UIAttributes attributes;
    attributes.setAttribute("control-tag", "Version");
    // A plain CView carrying the "Version" tag must come back as the same pointer without being
    // treated as a label.
    CView plain(CRect(0, 0, 10, 10));
    EXPECT_EQ(controller.verifyView(&plain, attributes, nullptr), &plain);
}

} // namespace
} // namespace Vantle::Test
