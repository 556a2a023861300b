#pragma once

// The whole engine graph driven as the plug-in drives it (tools/engine/engine_runner.h), with
// parameters set by name and plain value ("Filter.Cutoff", "800") and renders collected into
// two vectors for the signal probes.

#include "tools/engine/engine_runner.h"
#include "tools/engine/parameter_directory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vantle::Test
{

struct StereoRender
{
    std::vector<float> left;
    std::vector<float> right;
};

class EngineRig
{
public:
    explicit EngineRig(double rate = 48000.0)
        : runner(rate)
    {
    }

    // A parameter by name and a value in its own units or list text, delivered now.
    void set(std::string_view address, std::string_view value)
    {
        const auto ref = Tools::findParameter(address);
        ASSERT_TRUE(ref) << address;
        const auto normalized = Tools::normalizedFromText(*ref->spec, value);
        ASSERT_TRUE(normalized) << address << " = " << value;
        EXPECT_TRUE(runner.setParameter(ref->tag, *normalized)) << address;
    }

    void noteOn(int16_t pitch, float velocity = 1.f, int32_t noteId = -1)
    {
        runner.apply(Tools::EngineEvent::noteOn(runner.position(), pitch, velocity, noteId));
    }
    void noteOff(int16_t pitch, int32_t noteId = -1)
    {
        runner.apply(Tools::EngineEvent::noteOff(runner.position(), pitch, noteId));
    }

    int64_t frames(double seconds) const
    {
        return static_cast<int64_t>(seconds * runner.sampleRate() + 0.5);
    }

    StereoRender render(double seconds)
    {
        StereoRender out;
        const int64_t n = frames(seconds);
        out.left.resize(static_cast<std::size_t>(n));
        out.right.resize(static_cast<std::size_t>(n));
        runner.render(out.left.data(), out.right.data(), n);
        return out;
    }

    void skip(double seconds) { runner.render(nullptr, nullptr, frames(seconds)); }

    // Slots of the voice table by state.
    int32_t voicesIn(int32_t state) const
    {
        int32_t count = 0;
        const auto& master = runner.voiceMaster();
        for (int16_t i = 0; i < master.voiceTable().size(); ++i)
            count += master.voiceTable()[i].state == state ? 1 : 0;
        return count;
    }

    Tools::EngineRunner runner;
};

} // namespace Vantle::Test
