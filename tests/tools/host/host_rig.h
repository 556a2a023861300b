#pragma once

// The host code driven as a library over the built module, in a private per-user folder:
// a MIDI file played through VstModule, PluginInstance and BlockRenderer, the left channel
// kept, and the instance left alive for questions afterwards.

#include "tools/host/block_renderer.h"
#include "tools/host/midi_file.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/vst_module.h"

#include "tests/vst/config_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef VANTLE_VST3_MODULE_PATH
#error "VANTLE_VST3_MODULE_PATH must name the built Vantle.so"
#endif

namespace Vantle::Test
{

struct Played
{
    std::unique_ptr<Vantle::Host::VstModule> module;
    std::unique_ptr<Vantle::Host::PluginInstance> instance;
    std::vector<float> left;
};

class HostRig : public ::testing::Test
{
protected:
    std::string path(const std::string& name) const { return (home.root / name).string(); }

    // The performance played from the start for seconds, in host blocks of blockSize; the
    // settings ("Unit.Title", value) set first, as the command line's --set does.
    static void play(const Vantle::Host::Performance& performance, double rate, int blockSize,
                     double seconds, Played& out)
    {
        std::string error;
        out.module = Vantle::Host::VstModule::load(VANTLE_VST3_MODULE_PATH, error);
        ASSERT_TRUE(out.module) << error;
        out.instance = Vantle::Host::PluginInstance::create(*out.module, error);
        ASSERT_TRUE(out.instance) << error;
        auto schedule = Vantle::Host::makeSchedule(performance, *out.instance, rate, error);
        ASSERT_TRUE(schedule) << error;
        ASSERT_TRUE(out.instance->start(rate, blockSize, Steinberg::Vst::kOffline, error)) << error;
        Vantle::Host::BlockRenderer renderer(*out.instance, std::move(*schedule), rate, blockSize,
                                             Steinberg::Vst::kOffline);
        const auto frames = static_cast<int64_t>(seconds * rate);
        out.left.assign(static_cast<std::size_t>(frames), 0.f);
        std::vector<float> right(static_cast<std::size_t>(blockSize));
        for (int64_t at = 0; at < frames; at += blockSize)
        {
            const auto n = static_cast<int32_t>(std::min<int64_t>(blockSize, frames - at));
            ASSERT_TRUE(renderer.render(out.left.data() + at, right.data(), n));
        }
        out.instance->stop();
    }

    // A MIDI file read back by the host and played.
    void playFile(const std::string& file, double rate, int blockSize, double seconds, Played& out,
                  const std::vector<std::pair<std::string, std::string>>& settings = {})
    {
        std::string error;
        auto performance = Vantle::Host::readMidiFile(file, error);
        ASSERT_TRUE(performance) << error;
        for (const auto& [name, value] : settings)
            performance->parameter(0.0, name, value);
        performance->finish();
        play(*performance, rate, blockSize, seconds, out);
    }

    const ConfigHome home;
};

} // namespace Vantle::Test
