// A loaded state through the whole engine graph: every parameter goes back to its catalogue
// default before the document's values apply, fixed-route Depths included.

#include "tests/graph/engine_rig.h"
#include "tests/support/signal_probes.h"
#include "tools/vsthost/host_attribute_list.h"

#include "parameter/component_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using namespace Vantle::Test;
using namespace Vantle::VstHost;
namespace Master = Tolvek::Components::Voicing::Master;

// A saved state document that no longer holds one tag.
class DocumentWithout : public HostAttributeList
{
public:
    Steinberg::tresult PLUGIN_API getFloat(AttrID id, double& value) override
    {
        if (id && hidden == id) return Steinberg::kResultFalse;
        return HostAttributeList::getFloat(id, value);
    }
    std::string hidden;
};
} // namespace

TEST(EngineState, RouteFourteensDepthDecidesWhetherTheAmpEnvelopeShapesTheNote)
{
    struct Case
    {
        const char* name;
        bool holdsRoute14;
        bool sustainsAfterNoteOff;
    };
    const Case cases[] = {
        // Route 14 falls back to its catalogue Depth, 0 %: the volume pin stays neutral.
        {"document without route 14's Depth", false, true},
        {"the whole document: route 14 at +100 %", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DocumentWithout document;
        {
            EngineRig saved(48000.0);
            ASSERT_TRUE(saved.runner.component().saveState(&document));
        }
        const std::string route14 = std::to_string(
            Tolvek::Parameter::makeTag(0, Tolvek::Parameter::ComponentId::kAmpEnvToAmpVolume));
        ASSERT_TRUE(document.contains(route14));
        if (!c.holdsRoute14) document.hidden = route14;

        EngineRig rig(48000.0);
        ASSERT_TRUE(rig.runner.component().loadState(&document));
        rig.set("Osc1.Wave", "Sine");
        rig.set("Osc2.Active", "Off");
        rig.noteOn(64);
        rig.skip(0.1);
        const double held = rms(rig.render(0.1).left);
        // The sine voice's level: 0.2352 per channel (see the voice tests).
        EXPECT_NEAR(toDb(held), toDb(0.2352 / std::sqrt(2.0)), 0.05);
        rig.noteOff(64);
        rig.skip(0.1);
        const double after = rms(rig.render(0.1).left);

        if (c.sustainsAfterNoteOff)
        {
            EXPECT_NEAR(toDb(after), toDb(held), 0.01) << "the note holds its full level";
            EXPECT_EQ(rig.voicesIn(Master::kReleased), 1) << "and its voice is never freed";
        }
        else
        {
            EXPECT_LT(after, 1e-6);
            EXPECT_EQ(rig.voicesIn(Master::kFree), 16);
        }
    }
}
