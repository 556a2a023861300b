#pragma once

// The command line of vantle-render, parsed. [ui]

#include <optional>
#include <string>
#include <vector>

namespace Vantle::Host
{

struct ParameterSetting
{
    std::string name;  // "Unit.Title" as --list shows it, or a decimal tag
    std::string value; // as the controller shows it; a normalized 0..1 value after a tag
};

struct RenderOptions
{
    enum class Mode
    {
        Render,
        List,
        Help,
        Bench,      // the whole table
        BenchPatch, // one patch for --seconds, for a profiler
        BenchSetup, // the first setupProcessing at --rate in this process
    };

    Mode mode = Mode::Render;
    std::string plugin;
    std::string midiFile;
    std::string out = "vantle-demo.wav";
    double rate = 48000.0;
    int blockSize = 256;
    bool realtime = false;
    double tempo = 112.0;
    double seconds = -1.0; // render length, or measured audio for a bench patch
    double tail = 3.0;
    bool floatSamples = false;
    std::vector<ParameterSetting> settings;
    std::string loadState;
    std::string saveState;
    std::string benchPatch;
};

inline constexpr double kMaxRenderSeconds = 300.0;

// Null with a message in error when the command line is wrong.
std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error);

extern const char* const kRenderUsage;

} // namespace Vantle::Host
