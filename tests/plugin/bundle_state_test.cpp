// The two halves of the loaded module kept in step the way a host keeps
// them: the controller learns the processor's values only from the state the
// processor saves, so that state must bring every host parameter along.

#include "tests/plugin/bundle_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::BundleController;
using Vantle::Test::BundleProcessor;
using Vantle::Test::BundleTest;

namespace
{

// Voice Sustain follows the pedal and is never saved: after a state it
// reads its default, whatever the processor last heard.
constexpr ParamID kVoiceSustain = 0x2000D;

// Relative: a float's rounding on both sides and the converters' own float
// arithmetic; far below the distance of every value chosen below from the
// default a lost value would fall back to.
constexpr double kTolerance = 2e-5;

// A value of its own for parameter i and away from its default, inside the
// range where every converter maps both ways (a level's floor maps back to
// the floor); lists and steps get exact steps.
ParamValue chosenValue(const ParameterInfo& info, std::size_t i)
{
    if (info.stepCount > 0)
    {
        const auto steps = std::size_t(info.stepCount) + 1;
        auto step = (i * 7 + 1) % steps;
        if (double(step) / info.stepCount == info.defaultNormalizedValue) step = (step + 1) % steps;
        return double(step) / info.stepCount;
    }
    const double value = double((i * 37) % 61 + 5) / 100.0; // 0.05 to 0.65
    return std::fabs(value - info.defaultNormalizedValue) < 0.05 ? value + 0.3 : value;
}

class BundleStateTest : public BundleTest
{
protected:
    void SetUp() override
    {
        BundleTest::SetUp();
        if (HasFatalFailure()) return;
        processor = std::make_unique<BundleProcessor>(*factory);
        controller = std::make_unique<BundleController>(*factory);
        ASSERT_EQ(controller->initialize(), kResultOk);
        processor->start(48000.0, 512);
        infos = controller->parameterInfos();
        ASSERT_EQ(infos.size(), 193u);
    }
    void TearDown() override
    {
        controller.reset();
        processor.reset();
    }

    tresult handStateToController()
    {
        Vantle::VstHost::MemoryStream stream(processor->state());
        return controller->edit->setComponentState(&stream);
    }

    std::unique_ptr<BundleProcessor> processor;
    std::unique_ptr<BundleController> controller;
    std::vector<ParameterInfo> infos;
};

} // namespace

TEST_F(BundleStateTest, TheProcessorsStateBringsEveryHostParameterToItsValue)
{
    // Every host parameter moved through the processor's parameter queues,
    // spread over the sub-blocks of one rendered block.
    Vantle::VstHost::HostParameterChanges changes;
    std::vector<ParamValue> sent(infos.size());
    for (std::size_t i = 0; i < infos.size(); ++i)
    {
        sent[i] = chosenValue(infos[i], i);
        ASSERT_GT(std::fabs(sent[i] - infos[i].defaultNormalizedValue), 0.04) << infos[i].id;
        changes.addPoint(infos[i].id, int32(i * 2), sent[i]);
    }
    processor->process(512, &changes);

    ASSERT_EQ(handStateToController(), kResultOk);
    // Compared as plain values: the engine keeps what its converter made of
    // the normalized value (a pitch in whole semitones, say), and that is
    // what the controller must show.
    IEditController& edit = *controller->edit;
    for (std::size_t i = 0; i < infos.size(); ++i)
    {
        const ParamID id = infos[i].id;
        SCOPED_TRACE(id);
        const ParamValue expected = id == kVoiceSustain ? infos[i].defaultNormalizedValue : sent[i];
        const ParamValue plain = edit.normalizedParamToPlain(id, edit.getParamNormalized(id));
        const ParamValue expectedPlain = edit.normalizedParamToPlain(id, expected);
        EXPECT_NEAR(plain, expectedPlain, kTolerance * std::max(1.0, std::fabs(expectedPlain)));
        EXPECT_EQ(controller->valueText(id, edit.getParamNormalized(id)),
                  controller->valueText(id, expected));
    }
}

// A processor fresh from the factory and the controller agree on every
// default: a host that loads neither a state nor automation sees one patch.
TEST_F(BundleStateTest, AFreshProcessorsStateMatchesTheControllersDefaults)
{
    for (const ParamID tag : {ParamID(6), ParamID(0x30001), ParamID(23), ParamID(0x49002C)})
        controller->edit->setParamNormalized(tag, 0.42);
    ASSERT_EQ(handStateToController(), kResultOk);
    for (const ParameterInfo& info : infos)
    {
        SCOPED_TRACE(info.id);
        EXPECT_NEAR(controller->edit->getParamNormalized(info.id), info.defaultNormalizedValue,
                    kTolerance);
    }
}

// A zero-sample block is how hosts flush automation while stopped; its
// changes are part of the state saved next.
TEST_F(BundleStateTest, AFlushedChangeIsSaved)
{
    Vantle::VstHost::HostParameterChanges changes;
    changes.addPoint(6, 0, 0.25);        // Filter Cutoff
    changes.addPoint(0x30001, 0, 1.0);   // Osc1 Wave, last entry
    changes.addPoint(0x49002C, 0, 0.75); // StepSeq Shuffle
    processor->process(0, &changes);
    ASSERT_EQ(handStateToController(), kResultOk);
    EXPECT_NEAR(controller->edit->getParamNormalized(6), 0.25, kTolerance);
    EXPECT_NEAR(controller->edit->getParamNormalized(0x30001), 1.0, kTolerance);
    EXPECT_NEAR(controller->edit->getParamNormalized(0x49002C), 0.75, kTolerance);
}
