#include "tools/engine/engine_runner.h"

#include "parameter/component_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace
{
using Vantle::Tools::EngineEvent;
using Vantle::Tools::EngineRunner;
namespace Id = Tolvek::Parameter::ComponentId;
using Tolvek::Parameter::makeTag;

// First frame whose left sample is not exactly zero; -1 when none.
int64_t firstSound(const std::vector<float>& x)
{
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        if (x[n] != 0.f) return static_cast<int64_t>(n);
    }
    return -1;
}
} // namespace

TEST(EngineRunner, RefusesRatesThePlugInRefuses)
{
    for (double rate : {44100.0, 48000.0, 88200.0, 96000.0})
        EXPECT_TRUE(EngineRunner::isSupportedRate(rate)) << rate;
    for (double rate : {0.0, 22050.0, 47999.0, 192000.0, std::nan("")})
    {
        EXPECT_FALSE(EngineRunner::isSupportedRate(rate)) << rate;
        EXPECT_THROW(EngineRunner{rate}, std::invalid_argument) << rate;
    }
}

// A note reaches the voices at its own frame, wherever it falls in the 32-frame grid and
// however the caller blocks its renders: the run before it ends there. It is heard from the
// start of the third run on: in the first the envelope starts at 0, and the amplifier reads
// the envelope through route 14, which runs after it, one run late.
TEST(EngineRunner, NotesArriveAtTheirOwnFrame)
{
    struct Case
    {
        const char* name;
        int64_t frame;
        int64_t block;
        int64_t heard;
    };
    const Case cases[] = {
        {"first frame", 0, 512, 64},
        {"inside the first run", 17, 512, 17 + 64},
        {"on a run edge", 64, 512, 128},
        {"past the first block", 700, 512, 764},
        {"blocks of 7: runs of 3 and 7 after the note", 333, 7, 343},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EngineRunner runner(48000.0);
        runner.setScore({EngineEvent::noteOn(c.frame, 64, 1.f)});
        std::vector<float> left(2048);
        for (int64_t at = 0; at < 2048; at += c.block)
            runner.render(left.data() + at, nullptr, std::min<int64_t>(c.block, 2048 - at));
        EXPECT_EQ(runner.voiceMaster().voice(0)->noteOnPosition, 2 * c.frame)
            << "the voice master doubles the running position";
        EXPECT_EQ(firstSound(left), c.heard);
        EXPECT_EQ(runner.pendingEvents(), 0u);
    }
}

TEST(EngineRunner, ScoreEventsArriveInFrameOrder)
{
    EngineRunner runner(48000.0);
    const int32_t cutoff = makeTag(0, Id::kFilter);
    runner.setScore({EngineEvent::parameter(300, cutoff, 0.25f),
                     EngineEvent::parameter(100, cutoff, 0.75f),
                     EngineEvent::parameter(300, cutoff, 0.5f)});
    runner.render(nullptr, nullptr, 200);
    EXPECT_FLOAT_EQ(runner.component().find(Id::kFilter)->normalizedValue(0), 0.75f);
    EXPECT_EQ(runner.pendingEvents(), 2u);
    runner.render(nullptr, nullptr, 200);
    EXPECT_FLOAT_EQ(runner.component().find(Id::kFilter)->normalizedValue(0), 0.5f)
        << "events of one frame keep their order";
}

TEST(EngineRunner, ParameterTagsNameModuleAndIndex)
{
    EngineRunner runner(44100.0);
    EXPECT_TRUE(runner.setParameter(makeTag(1, Id::kFilter), 0.4f));
    EXPECT_FLOAT_EQ(runner.component().find(Id::kFilter)->normalizedValue(1), 0.4f);
    EXPECT_TRUE(runner.setParameter(EngineEvent::kSustainTag, 1.f));
    EXPECT_FLOAT_EQ(runner.component().find(Id::kVoice)->normalizedValue(2), 1.f);
    EXPECT_FALSE(runner.setParameter(makeTag(0, 12), 1.f)) << "id 12 is no module";
    EXPECT_TRUE(runner.setParameter(makeTag(99, Id::kFilter), 1.f))
        << "an unknown index is ignored";
}

TEST(EngineRunner, MusicalPositionFollowsTheTempo)
{
    EngineRunner runner(48000.0, 120.0);
    runner.setScore({EngineEvent::tempoChange(48000, 90.0)});
    runner.render(nullptr, nullptr, 48000);
    EXPECT_NEAR(runner.musicalPosition(), 2.0, 1e-9) << "one second at 120 BPM";
    EXPECT_DOUBLE_EQ(runner.tempo(), 90.0);
    runner.render(nullptr, nullptr, 96000);
    EXPECT_NEAR(runner.musicalPosition(), 5.0, 1e-9) << "then two at 90 BPM";
    EXPECT_EQ(runner.position(), 144000);
}
