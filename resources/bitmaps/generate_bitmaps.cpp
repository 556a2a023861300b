// Writes the editor's five bitmaps into one folder.
// usage: vantle-bitmaps OUTPUT_FOLDER

#include "resources/bitmaps/artwork.h"
#include "resources/bitmaps/palette_quantizer.h"
#include "resources/bitmaps/png_file.h"

#include <cstdio>
#include <string>

using namespace Vantle::Bitmaps;

int main(int argc, char** argv)
{
    // The exit code is 2 for wrong usage, 1 when any write fails, and 0 otherwise.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: vantle-bitmaps OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = writePng(folder + "dark_noise.png", darkNoise(), 1);
    // writePng runs before the && ok, so each file is still attempted after an earlier failure.
    // The knob strips are reduced to a palette first, and the logos are passed unquantized.
    ok = writePng(folder + "knob_hw.png", quantize(knobStrip(1)), 8) && ok;
    ok = writePng(folder + "knob_hw_2x.png", quantize(knobStrip(2)), 8) && ok;
    ok = writePng(folder + "logo.png", wordMark(1)) && ok;
    ok = writePng(folder + "logo_2x.png", wordMark(2)) && ok;
    if (!ok)
    {
        std::fprintf(stderr, "vantle-bitmaps: could not write the bitmaps into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
