// The effects after the voices, heard through the whole engine graph: the distortion's curve,
// the delay's tempo-synced echo and the trance gate's steps at the host tempo.

#include "tests/graph/engine_rig.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace
{
using namespace Vantle::Test;

// One sine voice, phases reset at note-on so two rigs render the same samples.
void triggeredSine(EngineRig& rig)
{
    rig.set("Osc1.Wave", "Sine");
    rig.set("Osc1.Trigger", "On");
    rig.set("Osc2.Active", "Off");
}

// The waveshaper of the distortion for Amount and Drive as fractions 0..1.
double distort(double x, double amount, double driveFraction)
{
    const double shape = std::min(std::sqrt(amount), 0.9975);
    const double drive = driveFraction * 99.0 + 1.0;
    const double mix = (1.0 - 1.0 / drive) * shape + 1.0 / drive;
    const double k = 1.0 - 0.75 * shape;
    const double u = x * drive;
    return u / (shape * std::fabs(u) + 1.0 - shape) * mix * k;
}

// First sample from `from` on whose magnitude exceeds threshold; -1 when none.
int64_t onset(const std::vector<float>& x, std::size_t from, double threshold)
{
    for (std::size_t n = from; n < x.size(); ++n)
    {
        if (std::fabs(x[n]) > threshold) return static_cast<int64_t>(n);
    }
    return -1;
}

} // namespace

TEST(EngineEffects, DistortionBendsTheVoiceThroughItsCurve)
{
    struct Case
    {
        const char* name;
        const char* active;
        double amount; // fraction
        double drive;  // fraction
    };
    const Case cases[] = {
        {"largest shape and drive", "On", 1.0, 1.0},
        {"a quarter amount: shape 0.5", "On", 0.25, 0.5},
        {"amount 0 passes the signal", "On", 0.0, 1.0},
        {"off passes the signal", "Off", 1.0, 1.0},
    };

    EngineRig cleanRig(48000.0);
    triggeredSine(cleanRig);
    cleanRig.noteOn(64);
    const auto clean = cleanRig.render(0.1);
    ASSERT_GT(peak(clean.left), 0.2);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EngineRig rig(48000.0);
        triggeredSine(rig);
        rig.set("Distortion.Amount", std::to_string(c.amount * 100.0));
        rig.set("Distortion.Drive", std::to_string(c.drive * 100.0));
        rig.set("Distortion.Active", c.active);
        rig.noteOn(64);
        const auto out = rig.render(0.1);

        const bool on = std::string(c.active) == "On";
        double worst = 0.0;
        for (std::size_t n = 0; n < out.left.size(); ++n)
        {
            const double expected = on ? distort(clean.left[n], c.amount, c.drive) : clean.left[n];
            worst = std::max(worst, std::fabs(out.left[n] - expected));
            worst = std::max(worst, std::fabs(out.right[n] - expected));
        }
        EXPECT_LT(worst, 2e-6);
    }
}

TEST(EngineEffects, DelayEchoesAtTheTempoSyncedTime)
{
    struct Case
    {
        const char* name;
        double rate;
        double tempo;
        const char* rateText; // L-Rate and R-Rate
        int64_t expectedLag;  // samples
    };
    const Case cases[] = {
        {"1/4 at 120 BPM, 44100 Hz", 44100.0, 120.0, "1/4", 22050},
        {"1/4 at 120 BPM, 48000 Hz", 48000.0, 120.0, "1/4", 24000},
        {"1/8D at 100 BPM, 48000 Hz", 48000.0, 100.0, "1/8D", 21600},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EngineRig rig(c.rate);
        rig.runner.apply(Vantle::Tools::EngineEvent::tempoChange(0, c.tempo));
        rig.set("Osc1.Wave", "Sine");
        rig.set("Osc2.Active", "Off");
        rig.set("Delay.Active", "On");
        rig.set("Delay.FeedBack", "0");
        rig.set("Delay.Dry/Wet", "0");
        rig.set("Delay.L-Rate", c.rateText);
        rig.set("Delay.R-Rate", c.rateText);
        rig.skip(0.01);

        // A 20 ms note, then its one echo.
        const int64_t start = rig.runner.position();
        rig.noteOn(64);
        auto out = rig.render(0.02);
        rig.noteOff(64);
        const auto rest = rig.render(0.8);
        out.left.insert(out.left.end(), rest.left.begin(), rest.left.end());
        out.right.insert(out.right.end(), rest.right.begin(), rest.right.end());

        const double level = peak(std::span<const float>(out.left).first(rig.frames(0.02)));
        ASSERT_GT(level, 0.1);
        const int64_t dry = onset(out.left, 0, 0.05 * level);
        // The dry note is over after 20 ms and its 5 ms release; look from 40 ms on.
        const auto echoFrom = static_cast<std::size_t>(rig.frames(0.04));
        for (const auto* channel : {&out.left, &out.right})
        {
            const int64_t echo = onset(*channel, echoFrom, 0.05 * level);
            ASSERT_GE(echo, 0);
            EXPECT_NEAR(static_cast<double>(echo - dry), static_cast<double>(c.expectedLag), 2.0)
                << "note at frame " << start;
            // Dry and wet at the centred balance are both cos(pi / 4): the echo comes back
            // at the level of the dry note.
            const auto echoSpan = std::span<const float>(*channel).subspan(
                static_cast<std::size_t>(echo), static_cast<std::size_t>(rig.frames(0.015)));
            EXPECT_NEAR(toDb(peak(echoSpan) / level), 0.0, 0.5);
        }
    }
}

TEST(EngineEffects, TranceGateChopsAtTheStepRate)
{
    struct Case
    {
        const char* name;
        double tempo;
        const char* speed;
        double stepSeconds;
    };
    // The default pattern opens steps 1, 3, 5, 6 and 7 of 8.
    const bool kOpen[8] = {true, false, true, false, true, true, true, false};
    const Case cases[] = {
        {"1/16 at 120 BPM", 120.0, "1/16", 0.125},
        {"1/8 at 90 BPM", 90.0, "1/8", 1.0 / 3.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        constexpr double kRate = 44100.0;
        EngineRig rig(kRate);
        rig.runner.apply(Vantle::Tools::EngineEvent::tempoChange(0, c.tempo));
        rig.set("Osc1.Wave", "Sine");
        rig.set("Osc2.Active", "Off");
        rig.set("Gate.Speed", c.speed);
        rig.set("Gate.Active", "On");
        rig.skip(0.01);

        // The gate restarts its pattern where sound arrives after silence: at the note.
        rig.noteOn(64);
        const auto out = rig.render(16.5 * c.stepSeconds);
        const double open = 0.235; // the sine voice's amplitude per channel
        for (int32_t step = 0; step < 16; ++step)
        {
            SCOPED_TRACE(step);
            // The middle of each step, clear of the 5 ms contour at its edges.
            const auto from = static_cast<std::size_t>((step + 0.2) * c.stepSeconds * kRate);
            const auto length = static_cast<std::size_t>(0.6 * c.stepSeconds * kRate);
            const double level = rms(std::span<const float>(out.left).subspan(from, length));
            if (kOpen[step % 8])
                EXPECT_NEAR(toDb(level), toDb(open / std::sqrt(2.0)), 0.1);
            else
                EXPECT_LT(toDb(level), toDb(open) - 80.0);
        }
    }
}
