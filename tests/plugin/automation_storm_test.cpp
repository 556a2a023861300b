// Random automation as a host's validator plays it, through the loaded module: at every
// supported rate and at five block sizes, 32-sample calls with ten automatable parameters set
// to random values before each, one note per segment anywhere on the keyboard. Each seed is
// one fresh instance through all twenty segments; every sample stays finite and within the
// level any setting of the parameters can reach. Oscillators start at shuffled phases, so a
// seed repeats its automation exactly and its peaks within a dB or two.

#include "tests/plugin/bundle_automation.h"

#include "tests/support/vst/automation_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::AutomationRun;
using Vantle::Test::AutomationSegment;

namespace
{

constexpr double kRates[] = {44100.0, 48000.0, 88200.0, 96000.0};
constexpr int32 kBlocks[] = {64, 128, 256, 512, 1024};
constexpr int32 kCallSamples = 32;
constexpr int kParametersPerCall = 10;
// No setting within the parameters' ranges comes near: the loudest found, the biquad low-pass
// at full resonance with its cutoff on the note's fundamental (velocity 0.5, as every note
// here), peaks at about +13 dBFS, and 1000 runs of this shape peaked at +4.3 dBFS at most
// (median -15 dBFS). Louder means a fault, as the biquad's direct form was: after a cutoff
// jump to a low frequency it rang at about +50 dBFS.
constexpr double kLimitDb = 24.0;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTLE_STORM_SANITIZED 1
#endif
#endif
#if defined(VANTLE_STORM_SANITIZED)
// Fewer there, where the module runs about three times slower.
constexpr std::uint32_t kRuns = 50;
#else
constexpr std::uint32_t kRuns = 64;
#endif
constexpr std::uint32_t kFirstSeed = 0x5703A000;

// Draws of our own over mt19937, whose sequence the standard fixes, so a seed plays the same
// run with every standard library.
class Draw
{
public:
    explicit Draw(std::uint32_t seed)
        : engine(seed)
    {
    }
    std::uint32_t below(std::uint32_t n) { return std::uint32_t(engine() % n); }
    double unit() { return double(engine()) / 4294967295.0; }

private:
    std::mt19937 engine;
};

AutomationRun stormRun(std::uint32_t seed, std::vector<ParamID> parameters)
{
    Draw draw(seed);
    AutomationRun run;
    for (const double rate : kRates)
        for (const int32 block : kBlocks)
        {
            AutomationSegment segment{
                rate, block, kCallSamples, int16(1 + draw.below(16)), int16(draw.below(128)), {}};
            for (int32 at = 0; at < block; at += kCallSamples)
                // Ten different parameters: the first ten of a partial shuffle.
                for (int i = 0; i < kParametersPerCall; ++i)
                {
                    const auto pick = i + draw.below(std::uint32_t(parameters.size() - i));
                    std::swap(parameters[std::size_t(i)], parameters[pick]);
                    segment.sets.push_back({at, parameters[std::size_t(i)], draw.unit()});
                }
            run.segments.push_back(std::move(segment));
        }
    return run;
}

struct RunOutcome
{
    std::uint32_t seed = 0;
    double peakDb = -1000.0;
    std::string where; // segment and sample of the peak, or of the first non-finite sample
    std::string hostError;
    bool finite = true;
};

RunOutcome playStorm(Steinberg::IPluginFactory& factory, std::uint32_t seed,
                     const std::vector<ParamID>& parameters)
{
    RunOutcome result;
    result.seed = seed;
    Vantle::Test::BundleAutomation host(factory);
    const AutomationRun run = stormRun(seed, parameters);
    for (std::size_t i = 0; i < run.segments.size(); ++i)
    {
        const auto outcome = host.play(run.segments[i]);
        const auto place = [&](int32 sample)
        {
            return "segment " + std::to_string(i + 1) + " (" +
                   std::to_string(int(run.segments[i].sampleRate)) + " Hz, block " +
                   std::to_string(run.segments[i].block) + ") sample " + std::to_string(sample);
        };
        if (result.hostError.empty() && !outcome.hostError.empty())
            result.hostError = place(0) + ": " + outcome.hostError;
        if (!outcome.finite())
        {
            result.finite = false;
            result.where = "non-finite from " + place(outcome.firstNonFinite);
            break;
        }
        if (outcome.peakDb() > result.peakDb)
        {
            result.peakDb = outcome.peakDb();
            result.where = place(outcome.peakAt);
        }
    }
    return result;
}

class AutomationStormTest : public Vantle::Test::BundleTest
{
};

} // namespace

TEST_F(AutomationStormTest, RandomAutomationAtEveryRateAndBlockSizeStaysFiniteAndBounded)
{
    std::vector<ParamID> automatable;
    {
        Vantle::Test::BundleController controller(*factory);
        ASSERT_EQ(controller.initialize(), kResultOk);
        for (const ParameterInfo& info : controller.parameterInfos())
            if (info.flags & ParameterInfo::kCanAutomate) automatable.push_back(info.id);
    }
    ASSERT_GE(automatable.size(), std::size_t(kParametersPerCall));

    std::vector<RunOutcome> outcomes;
    bool failed = false;
    for (std::uint32_t run = 0; run < kRuns; ++run)
    {
        outcomes.push_back(playStorm(*factory, kFirstSeed + run, automatable));
        const RunOutcome& o = outcomes.back();
        failed = failed || !o.finite || o.peakDb > kLimitDb || !o.hostError.empty();
    }
    if (!failed) return;
    // Each failing run also goes beside the test program as text, for the replay harness to
    // play and to narrow down.
    std::ostringstream table;
    for (const RunOutcome& o : outcomes)
    {
        std::ostringstream seed;
        seed << std::hex << o.seed;
        table << "seed 0x" << seed.str() << ": ";
        if (o.finite)
            table << "peak " << o.peakDb << " dBFS at " << o.where;
        else
            table << o.where;
        if (!o.hostError.empty()) table << "; " << o.hostError;
        if (!o.finite || o.peakDb > kLimitDb || !o.hostError.empty())
        {
            const std::string file = "automation_storm_" + seed.str() + ".txt";
            std::ofstream(file, std::ios::binary)
                << Vantle::Test::formatAutomationRun(stormRun(o.seed, automatable));
            table << " (run written to " << file << ")";
        }
        table << "\n";
    }
    ADD_FAILURE() << "every run finite and within " << kLimitDb << " dBFS, the host's calls all "
                  << "answered; per run:\n"
                  << table.str();
}
