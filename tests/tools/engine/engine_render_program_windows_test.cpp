// vantle-engine-render.exe started as Windows starts a program, with a UTF-16 command line:
// a score and a WAV file under a folder no ANSI code page holds are read and written there.

#include "tests/support/scratch_folder.h"
#include "tests/tools/windows_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#ifndef VANTLE_ENGINE_RENDER_PROGRAM
#error "VANTLE_ENGINE_RENDER_PROGRAM must name the built vantle-engine-render.exe"
#endif

namespace Vantle::Test
{
namespace
{

namespace fs = std::filesystem;

TEST(EngineRenderProgram, TakesItsPathsInUtf16)
{
    const ScratchFolder scratch;
    // Greek and Chinese: no single ANSI code page holds both.
    const fs::path folder =
        scratch.path / fs::path(u8"Kl\u00e4nge \u03a9\u03bc\u03ad\u03b3\u03b1 \u97f3");
    fs::create_directories(folder);
    const fs::path score = folder / fs::path(u8"Partitur \u97f3.txt");
    const fs::path wav = folder / fs::path(u8"Klang \u03a9.wav");
    // One beat at 120 per minute: the render lasts half a second plus the tail, far shorter
    // than the demo phrase, so its length shows that this score was played.
    std::ofstream(score, std::ios::binary) << "0 tempo 120\n0 note C4 100 1\n";

    ASSERT_EQ(runProgram(pathFromUtf8(VANTLE_ENGINE_RENDER_PROGRAM),
                         L"--score" + quoted(score) + L" --out" + quoted(wav) +
                             L" --tail 0.25 --rate 48000 --float"),
              0);
    // 0.75 s at 48000 Hz, two channels of 32-bit floats, after a 44-byte header.
    ASSERT_TRUE(fs::is_regular_file(wav));
    EXPECT_EQ(fs::file_size(wav), 44u + 36000u * 2u * 4u);
}

} // namespace
} // namespace Vantle::Test
