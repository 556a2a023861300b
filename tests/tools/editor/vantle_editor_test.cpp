// vantle-editor as a user runs it, without a display: it starts its own Xvfb.

#include "tests/support/scratch_folder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef VANTLE_EDITOR_PROGRAM
#error "VANTLE_EDITOR_PROGRAM must name the built vantle-editor"
#endif

namespace Vantle::Test
{
namespace
{

// Exit status is -1 when the program could not be started or did not exit normally. output holds
// stdout and stderr together.
struct EditorRun
{
    int exitCode = -1;
    std::string output;
};

// configHome: a per-user folder of the run's own, so that what one run stores (the zoom)
// does not reach the next.
EditorRun runEditor(const std::string& args, const std::filesystem::path& configHome = {})
{
    // Removing DISPLAY leaves the program no server to use, so it must start its own Xvfb. The
    // 'started Xvfb on :' check below relies on this.
    std::string command = "env -u DISPLAY ";
    if (!configHome.empty()) command += "XDG_CONFIG_HOME='" + configHome.string() + "' ";
    // 2>&1 sends stderr into the same pipe, so the output checks see messages from both streams.
    command += std::string(VANTLE_EDITOR_PROGRAM) + " " + args + " 2>&1";
    EditorRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    // pclose returns a wait status. The exit code is read only when the child exited normally, so
    // a run killed by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Holds a decoded PNG as 32-bit pixels, rows packed back to back. Width and height stay 0 and
// pixels stays empty when the file cannot be read.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

Image readPng(const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    Image image;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
    {
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        // Cairo rows may be longer than width pixels. Each row is therefore found through the
        // stride, and only its first width pixels are copied.
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < image.height; ++y)
        {
            const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            image.pixels.insert(image.pixels.end(), row, row + image.width);
        }
    }
    // Cairo returns an error surface rather than null when loading fails, so the surface is
    // destroyed on both paths.
    cairo_surface_destroy(surface);
    return image;
}

TEST(VantleEditor, ShowsThePluginsEditor)
{
    const EditorRun run = runEditor("--screenshot plugin_editor.png");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("screenshot plugin_editor.png 960 x 600"), std::string::npos)
        << run.output;
    const Image shot = readPng("plugin_editor.png");
    EXPECT_EQ(shot.width, 960);
    EXPECT_EQ(shot.height, 600);
}

TEST(VantleEditor, TheStrictHostEmbedsThePluginsEditorAndResizesItByTheHandshake)
{
    // At zoom 150 the 960 x 600 editor becomes 1440 x 900. The resizeView line shows the size
    // reached through the resize handshake, and the screenshot is taken at that size.
    const EditorRun run = runEditor("--strict-host --zoom 150 --screenshot strict_editor.png");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("resizeView 1440 x 900"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("screenshot strict_editor.png 1440 x 900"), std::string::npos)
        << run.output;
}

TEST(VantleEditor, ZoomsAsAUserDoesThroughTheScalingMenu)
{
    {
        // At 100 %: the SCALING box, then the last entry of the list it opens, "200%".
        std::ofstream("pick_200.txt") << "press 828 24\nrelease 828 24\nwait 300\n"
                                         "press 828 117\nrelease 828 117\nwait 300\n";
        // The pointer where the pick left it: a knob under it would show its value.
        std::ofstream("point_as_picked.txt") << "move 828 117\nwait 300\n";
    }
    // The two runs reach 200 % by different roads, each with its own config folder so neither sees
    // the zoom the other stored. One run clicks through the SCALING menu. The other passes --zoom
    // 200 and leaves the pointer where the click left it, so the two screenshots must match pixel
    // for pixel.
    const ScratchFolder pickedHome;
    const ScratchFolder zoomedHome;
    const EditorRun picked =
        runEditor("--script pick_200.txt --screenshot picked_200.png", pickedHome.path);
    const EditorRun zoomed = runEditor(
        "--zoom 200 --script point_as_picked.txt --screenshot zoomed_200.png", zoomedHome.path);
    ASSERT_EQ(picked.exitCode, 0) << picked.output;
    ASSERT_EQ(zoomed.exitCode, 0) << zoomed.output;
    for (const EditorRun* run : {&picked, &zoomed})
        EXPECT_NE(run->output.find("resizeView 1920 x 1200"), std::string::npos) << run->output;

    // The whole editor, the SCALING box reading "200%" included, as the user's pick left it.
    const Image byMenu = readPng("picked_200.png");
    const Image byOption = readPng("zoomed_200.png");
    ASSERT_EQ(byOption.width, 1920);
    ASSERT_EQ(byOption.height, 1200);
    ASSERT_EQ(byMenu.width, byOption.width);
    ASSERT_EQ(byMenu.height, byOption.height);
    // Compares every one of the 1920 x 1200 pixels of the two shots.
    EXPECT_TRUE(byMenu.pixels == byOption.pixels);

    const EditorRun offStep = runEditor("--zoom 130", zoomedHome.path);
    // 130 is no step of the SCALING menu, so the run exits with 1. A bad script exits with 2
    // instead (see the next test).
    EXPECT_EQ(offStep.exitCode, 1) << offStep.output;
    EXPECT_NE(offStep.output.find("the editor's SCALING menu has no step of 130%"),
              std::string::npos)
        << offStep.output;
}

TEST(VantleEditor, RefusesABadScriptBeforeOpeningAnything)
{
    {
        std::ofstream("bad_script.txt") << "move 1 1\nspin 3\n";
    }
    // The script is read and refused before any window opens. The error names both the file and
    // the line.
    const EditorRun run = runEditor("--test-view --script bad_script.txt");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("bad_script.txt: line 2: unknown command 'spin'"), std::string::npos)
        << run.output;
}

TEST(VantleEditor, ZoomedTestViewIsResizedDraggedAndShot)
{
    {
        // The knob's centre at 150 % (knob 70..130 x 30..90 in view units).
        std::ofstream("drag_script.txt") << "drag 150 90 150 20 10\n";
    }
    const EditorRun still = runEditor("--test-view --zoom 150 --screenshot still.png");
    ASSERT_EQ(still.exitCode, 0) << still.output;
    EXPECT_NE(still.output.find("started Xvfb on :"), std::string::npos) << still.output;
    // 200 x 120 view units at 150 %.
    EXPECT_NE(still.output.find("resizeView 300 x 180"), std::string::npos) << still.output;
    EXPECT_NE(still.output.find("screenshot still.png 300 x 180"), std::string::npos)
        << still.output;

    // The drag starts at the knob's centre: 100 x 60 view units times 1.5 gives 150 x 90. It then
    // moves up 70 pixels in 10 steps.
    const EditorRun dragged =
        runEditor("--test-view --zoom 150 --script drag_script.txt --screenshot dragged.png");
    ASSERT_EQ(dragged.exitCode, 0) << dragged.output;

    const Image before = readPng("still.png");
    const Image after = readPng("dragged.png");
    ASSERT_EQ(before.width, 300);
    ASSERT_EQ(before.height, 180);
    ASSERT_EQ(after.width, 300);
    ASSERT_EQ(after.height, 180);
    // The corner shows the frame's background both times; the knob changed.
    EXPECT_EQ(before.pixels[0], after.pixels[0]);
    EXPECT_NE(before.pixels, after.pixels);
}

} // namespace
} // namespace Vantle::Test
