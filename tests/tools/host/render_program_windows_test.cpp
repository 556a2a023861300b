// vantle-render.exe started as Windows starts a program, with a UTF-16 command line: paths
// that no ANSI code page holds reach the MIDI reader, the WAV writer and the state files
// intact.

#include "tests/tools/host/midi_writer.h"
#include "tests/tools/windows_program.h"
#include "tests/vst/config_home.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#ifndef VANTLE_RENDER_PROGRAM
#error "VANTLE_RENDER_PROGRAM must name the built vantle-render.exe"
#endif

namespace
{

namespace fs = std::filesystem;
using Vantle::Test::pathFromUtf8;
using Vantle::Test::quoted;

long run(const std::wstring& arguments)
{
    return Vantle::Test::runProgram(pathFromUtf8(VANTLE_RENDER_PROGRAM), arguments);
}

uint32_t le32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

} // namespace

TEST(RenderProgram, TakesItsPathsInUtf16)
{
    const Vantle::Test::ConfigHome home;
    // Greek and Chinese: no single ANSI code page holds both.
    const fs::path folder =
        home.root / fs::path(u8"Kl\u00e4nge \u03a9\u03bc\u03ad\u03b3\u03b1 \u97f3");
    const fs::path midi = folder / fs::path(u8"Melodie \u97f3.mid");
    const fs::path wav = folder / fs::path(u8"Klang \u03a9.wav");
    const fs::path state = folder / fs::path(u8"Zustand \u97f3.vstpreset");
    const Vantle::Test::MidiBytes phrase =
        Vantle::Test::MidiWriter().tempo(0, 120).noteOn(0, 60).noteOff(480, 60).bytes();
    Vantle::Test::writeFile(midi, std::string(phrase.begin(), phrase.end()));

    const std::wstring module = quoted(pathFromUtf8(VANTLE_VST3_MODULE_PATH));
    ASSERT_EQ(run(L"--midi" + quoted(midi) + L" --out" + quoted(wav) + L" --save-state" +
                  quoted(state) + L" --seconds 0.5 --float --plugin" + module),
              0);
    // Half a second at 48000 Hz, two channels of 32-bit floats, after a 44-byte header.
    const std::string written = Vantle::Test::readFile(wav);
    ASSERT_EQ(written.size(), 44u + 24000u * 2u * 4u);
    EXPECT_EQ(written.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(written, 24), 48000u);
    EXPECT_EQ(le32(written, 40), 24000u * 2u * 4u);
    EXPECT_GT(fs::file_size(state), 0u);

    // And back: the state file read from the same folder.
    const fs::path again = folder / fs::path(u8"wieder \u97f3.wav");
    EXPECT_EQ(run(L"--load-state" + quoted(state) + L" --out" + quoted(again) +
                  L" --seconds 0.1 --plugin" + module),
              0);
    EXPECT_TRUE(fs::is_regular_file(again));
}
