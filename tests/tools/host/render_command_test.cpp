// vantle-render's command line run in-process: a saved state loads back into an identical
// render, and every bad path or option ends with a message and exit code 1, never a crash.

#include "tests/tools/host/host_rig.h"
#include "tests/tools/host/midi_writer.h"

#include "tools/host/render_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Vantle::Host::runRenderCommand;
using Vantle::Test::HostRig;
using Vantle::Test::MidiWriter;

namespace
{

// Matches MidiWriter's default division, so kPpqn ticks are one beat and kPpqn / 2 is half a beat.
constexpr int kPpqn = 480;

// The samples of a 32-bit float WAV file as vantle-render writes it; empty when there is no
// data chunk. Samples, not files, are compared: libsndfile stamps the time into the header.
std::vector<float> wavSamples(const std::string& bytes)
{
    // The sample bytes start 8 bytes after the "data" chunk id, past its 4-byte length field.
    const auto data = bytes.find("data");
    // Fewer than 8 bytes after the id leave no room for the length field, so there are no samples.
    if (data == std::string::npos || data + 8 > bytes.size()) return {};
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + data + 4, 4);
    // The declared length is capped at the bytes actually present, then divided by 4 bytes a
    // float: a length of 400 with only 200 bytes left gives 50 samples.
    std::vector<float> samples(std::min<std::size_t>(size, bytes.size() - data - 8) / 4);
    std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * 4);
    return samples;
}

// The first sample index where the two differ, or -1 when they are the same.
long firstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    // Lengths that differ count as a difference at the first sample.
    if (a.size() != b.size()) return 0;
    const auto at = std::mismatch(a.begin(), a.end(), b.begin());
    // std::mismatch reads b in step with a; the size check above keeps b at least as long.
    return at.first == a.end() ? -1 : static_cast<long>(at.first - a.begin());
}

using RenderCommand = HostRig;

// Each render loads the module afresh. With both oscillators restarting their phase at
// every note the patch is deterministic, so the same state gives the same samples; the
// second save shows the state came back whole.
TEST_F(RenderCommand, SavedStateLoadsBackIntoAnIdenticalRender)
{
    // At 120 bpm and 480 ticks a beat, key 57 sounds from 0 to 0.5 s, and key 64 from 0.25 s to
    // 0.75 s.
    const std::string midi = path("phrase.mid");
    ASSERT_TRUE(MidiWriter()
                    .tempo(0, 120)
                    .noteOn(0, 57)
                    .noteOn(kPpqn / 2, 64)
                    .noteOff(kPpqn, 57)
                    .noteOff(kPpqn * 3 / 2, 64)
                    .save(midi));
    // All three runs share these arguments, so only the patch differs between their renders.
    const std::vector<std::string> common{"--midi", midi, "--float", "--tail", "0.3"};
    // Only stdout is captured, and it is discarded; the exit code is the result.
    auto run = [&](std::vector<std::string> extra)
    {
        std::vector<std::string> args = common;
        args.insert(args.end(), extra.begin(), extra.end());
        testing::internal::CaptureStdout();
        const int code = runRenderCommand(args);
        testing::internal::GetCapturedStdout();
        return code;
    };
    // First render: a patch set by hand, saved as first.state.
    ASSERT_EQ(
        run({"--set", "Osc1.Trigger=On", "--set", "Osc2.Trigger=On", "--set",
             "Filter.Type=AnlgLP24", "--set", "Filter.Cutoff=1200", "--set", "Filter.Resonance=40",
             "--out", path("saved.wav"), "--save-state", path("first.state")}),
        0);
    // Second render: no --set at all, only the loaded state, which is saved again as second.state.
    ASSERT_EQ(run({"--load-state", path("first.state"), "--out", path("loaded.wav"), "--save-state",
                   path("second.state")}),
              0);
    // Third render: the triggers alone, with the filter at its defaults, to show the filter
    // settings change the sound.
    ASSERT_EQ(
        run({"--set", "Osc1.Trigger=On", "--set", "Osc2.Trigger=On", "--out", path("default.wav")}),
        0);

    const auto saved = wavSamples(Vantle::Test::readFile(path("saved.wav")));
    const auto loaded = wavSamples(Vantle::Test::readFile(path("loaded.wav")));
    // Guards against an empty or truncated render, where two identical renders would prove
    // nothing.
    ASSERT_GT(saved.size(), 100000u);
    const long differs = firstDifference(saved, loaded);
    // std::max turns a -1 into index 0, so the message never indexes with a negative value.
    EXPECT_EQ(differs, -1) << "sample " << differs << ": "
                           << saved[std::size_t(std::max(differs, 0L))] << " against "
                           << loaded[std::size_t(std::max(differs, 0L))];
    EXPECT_NE(firstDifference(saved, wavSamples(Vantle::Test::readFile(path("default.wav")))), -1)
        << "the state made a difference";
    // The state saved after loading matches the first save byte for byte, so loading lost nothing.
    EXPECT_TRUE(Vantle::Test::readFile(path("first.state")) ==
                Vantle::Test::readFile(path("second.state")));
}

TEST_F(RenderCommand, BadInputEndsWithAMessageAndExitCodeOne)
{
    Vantle::Test::writeFile(path("text.txt"), "not MIDI, not a module, not a state\n");
    const std::string midi = path("short.mid");
    // Tempo, then one note from tick 0 to tick 480.
    ASSERT_TRUE(MidiWriter().tempo(0, 120).noteOn(0, 64).noteOff(kPpqn, 64).save(midi));
    // A MIDI file cut off inside its track.
    const std::string whole = Vantle::Test::readFile(midi);
    // The track ends with a 4-byte end-of-track event, and the note-off before it ends with its
    // key and velocity, so dropping 6 bytes removes both. The chunk's length field still counts
    // them, which gives the "runs past the end" message.
    Vantle::Test::writeFile(path("cut.mid"), whole.substr(0, whole.size() - 6));
    // A tempo event two bytes long, and a format 2 file.
    using Vantle::Test::midiFile;
    // A tempo meta event with a length byte of 2 rather than 3, followed by the end of the track.
    ASSERT_TRUE(Vantle::Test::saveBytes(
        path("short_tempo.mid"),
        midiFile(0, kPpqn, {{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1, 0x00, 0xFF, 0x2F, 0x00}})));
    // A format 2 header with one empty track.
    ASSERT_TRUE(Vantle::Test::saveBytes(path("format2.mid"),
                                        midiFile(2, kPpqn, {{0x00, 0xFF, 0x2F, 0x00}})));
    const std::string out = path("out.wav");

    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    // Each message only needs to appear somewhere in stderr.
    const std::vector<Case> cases = {
        {"unknown_option", {"--loud"}, "unknown option '--loud'"},
        {"rate_not_supported", {"--rate", "22050"}, "--rate must be 44100, 48000, 88200 or 96000"},
        {"rate_not_a_number", {"--rate", "fast"}, "--rate needs a number"},
        {"block_zero", {"--block", "0"}, "--block needs a whole number from 1 to 8192"},
        {"block_fraction", {"--block", "12.5"}, "--block needs a whole number"},
        {"seconds_missing", {"--seconds"}, "--seconds needs a number"},
        {"set_without_value", {"--set", "Filter.Cutoff"}, "--set needs NAME=VALUE"},
        {"bench_patch_unknown",
         {"--bench-patch", "heavy"},
         "--bench-patch must be init, full, idle or automation"},
        {"midi_missing", {"--midi", path("none.mid")}, "no MIDI file at"},
        {"midi_folder", {"--midi", home.root.string()}, "no MIDI file at"},
        {"midi_not_midi", {"--midi", path("text.txt")}, "is not a readable Standard MIDI File"},
        {"midi_cut_short",
         {"--midi", path("cut.mid")},
         "is not a readable Standard MIDI File (a chunk runs past the end of the file)"},
        {"midi_short_tempo",
         {"--midi", path("short_tempo.mid")},
         "(track 1: a tempo event of 2 bytes (3 expected))"},
        {"midi_format_2",
         {"--midi", path("format2.mid")},
         "(format 2 (independent sequences) is not supported)"},
        {"plugin_missing", {"--plugin", path("none.so")}, "no module file at"},
        {"plugin_not_a_library", {"--plugin", path("text.txt")}, "cannot load"},
        {"unknown_parameter", {"--set", "Filter.Colour=3"}, "no parameter 'Filter.Colour'"},
        {"tag_value_out_of_range",
         {"--set", "6=2"},
         "parameter 6 needs a normalized value from 0 to 1"},
        {"unknown_tag", {"--set", "999999=0.5"}, "no parameter '999999'"},
        {"unknown_list_entry",
         {"--set", "Filter.Type=Banana"},
         "'Banana' is no value of Filter.Type"},
        {"state_missing", {"--load-state", path("none.state")}, "cannot read state"},
        {"state_not_a_state",
         {"--load-state", path("text.txt")},
         "the processor refused the state"},
        {"state_folder_missing",
         {"--save-state", path("no/such/folder/x.state")},
         "cannot write state"},
        {"wav_folder_missing", {"--out", path("no/such/folder/x.wav")}, "cannot write"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case starts from a valid short render, so the case's own arguments cause the
        // failure; they come last, so wav_folder_missing's --out is the one used.
        std::vector<std::string> args{"--seconds", "0.05", "--out", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = runRenderCommand(args);
        testing::internal::GetCapturedStdout();
        const std::string message = testing::internal::GetCapturedStderr();
        // Every case must fail with exit code 1, not just print a message.
        EXPECT_EQ(code, 1);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// A library that loads but is no VST3 module is named as such.
TEST_F(RenderCommand, LibraryWithoutTheEntryPointsIsRefused)
{
#if defined(_WIN32)
    // A system library that exists on a stock install, loads, and has no VST3 entry points.
    const std::string library = "C:\\windows\\system32\\version.dll";
#else
    const std::string library = "/lib/x86_64-linux-gnu/libc.so.6";
#endif
    // If the library is absent on this machine, the test is skipped rather than failed.
    if (!std::filesystem::exists(library)) GTEST_SKIP() << "no " << library;
    testing::internal::CaptureStderr();
    const int code =
        runRenderCommand({"--plugin", library, "--seconds", "0.05", "--out", path("x.wav")});
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(message.find("is not a VST3 module"), std::string::npos) << message;
}

} // namespace
