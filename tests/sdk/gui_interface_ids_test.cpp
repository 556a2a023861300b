/*
 * Checks that the GUI interface ids from the SDK headers equal fixed FUID values, with the Linux
 * run-loop id checked only on Linux builds.
 */
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

using namespace Steinberg;

// The ids must be the published ones: hosts compare them byte for byte.
TEST(GuiInterfaceIds, MatchPublishedValues)
{
    // fromTUID turns the raw iid bytes into a FUID, so equality compares all four words.
    EXPECT_TRUE(FUID::fromTUID(IPlugView::iid) ==
                FUID(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29));
    EXPECT_TRUE(FUID::fromTUID(IPlugFrame::iid) ==
                FUID(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3));
    EXPECT_TRUE(FUID::fromTUID(IPlugViewContentScaleSupport::iid) ==
                FUID(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F));
#if SMTG_OS_LINUX
    EXPECT_TRUE(FUID::fromTUID(Linux::IRunLoop::iid) ==
                FUID(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389));
#endif
}
