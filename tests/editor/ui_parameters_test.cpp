/*
 * Checks that addUiParameters registers three list parameters under negative tags in the root
 * unit, each automatable, unnamed apart from its title, starting at its first entry and showing
 * the listed entry texts. It also checks that isUiParameterTag accepts those tags but not nearby
 * ones, and that getZoomFactorLabel maps a stored factor to its exact step label or else to the
 * first one. entriesOf reads a list's texts back through the parameter's own step-to-normalized
 * conversion.
 */
#include "editor/ui_parameters.h"
#include "editor/zoom_factors.h"

#include "vst/string128.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Vantle::Test
{
namespace
{

// Collects the text of every step by turning each step index into a normalized value and asking
// the parameter to format it.
std::vector<std::string> entriesOf(Parameter& parameter)
{
    std::vector<std::string> texts;
    // The bound is inclusive because stepCount counts the gaps between entries: the five zoom
    // entries give a stepCount of 4, so the loop runs over steps 0 to 4.
    for (int32 i = 0; i <= parameter.getInfo().stepCount; ++i)
    {
        String128 text{};
        parameter.toString(parameter.toNormalized(i), text);
        texts.push_back(VstImpl::toUtf8(text));
    }
    return texts;
}

TEST(UiParameters, ThreeListsUnderNegativeTagsInTheRootUnit)
{
    struct Case
    {
        ParamID tag;
        const char* title;
        std::vector<std::string> entries;
    };
    // Casting -3, -4 and -5 to the unsigned ParamID wraps them to the top of its range.
    const Case cases[] = {
        {static_cast<ParamID>(-3), "DisplayTab", {"MODULATION", "STEP SEQ", "EFFECTS", "GLOBAL"}},
        {static_cast<ParamID>(-4), "EnvTab", {"FILT ENV", "MOD ENV"}},
        {static_cast<ParamID>(-5), "ZoomFactor", {"100%", "125%", "150%", "175%", "200%"}},
    };
    ParameterContainer container;
    addUiParameters(container);
    ASSERT_EQ(container.getParameterCount(), 3);
    // Cases are matched by index, so the container must hold the parameters in the same order as
    // the table.
    for (int32 i = 0; i < 3; ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.title);
        Parameter* parameter = container.getParameterByIndex(i);
        ASSERT_NE(parameter, nullptr);
        EXPECT_TRUE(parameter->isTypeOf("StringListParameter"));
        const ParameterInfo& info = parameter->getInfo();
        EXPECT_EQ(info.id, c.tag);
        EXPECT_EQ(VstImpl::toUtf8(info.title), c.title);
        EXPECT_EQ(VstImpl::toUtf8(info.shortTitle), "");
        EXPECT_EQ(VstImpl::toUtf8(info.units), "");
        EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsList);
        EXPECT_EQ(info.unitId, kRootUnitId);
        // A normalized value of 0 selects the first entry, such as "100%" for ZoomFactor.
        EXPECT_EQ(parameter->getNormalized(), 0.);
        EXPECT_EQ(entriesOf(*parameter), c.entries);
        EXPECT_TRUE(isUiParameterTag(c.tag));
    }
    // A host parameter tag and a negative tag just next to the three must both be rejected.
    EXPECT_FALSE(isUiParameterTag(0x2000D));
    EXPECT_FALSE(isUiParameterTag(static_cast<ParamID>(-2)));
}

TEST(ZoomFactors, AStoredFactorSelectsItsStepOrTheFirst)
{
    struct Case
    {
        double factor;
        const char* label;
    };
    // The first five are exact steps. 1.3 lies between two steps, 0, -1.5 and 3.0 lie outside the
    // table, and 1.7500001 misses 1.75 by a hair. All of these fall back to "100%", which shows
    // the match is exact rather than nearest.
    constexpr Case cases[] = {
        {1.0, "100%"}, {1.25, "125%"}, {1.5, "150%"},  {1.75, "175%"}, {2.0, "200%"},
        {1.3, "100%"}, {0.0, "100%"},  {-1.5, "100%"}, {3.0, "100%"},  {1.7500001, "100%"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(getZoomFactorLabel(c.factor), c.label);
    }
}

} // namespace
} // namespace Vantle::Test
