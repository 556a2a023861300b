/*
 * Turns vantle-render's arguments into RenderOptions, reading left to right and starting from the
 * struct's defaults; kRenderUsage is the matching help text. Options that take a value read the
 * next argument through the text and number lambdas, which also advance the index past it. The
 * first bad argument sets error and ends parsing with nullopt. A repeated option overwrites the
 * earlier value, except --set, which adds one more setting each time. Whichever mode option comes
 * last sets the mode.
 */
#include "tools/host/render_options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace Vantle::Host
{

const char* const kRenderUsage =
    "usage: vantle-render [options]\n"
    "Plays a MIDI file, or a built-in demo phrase, through the Vantle VST3 module as a host\n"
    "does and writes a stereo WAV file.\n"
    "  --plugin PATH       the VST3 bundle folder (Vantle.vst3) or the module file in it\n"
    "                      (default: the bundle in the build tree)\n"
    "  --midi FILE         Standard MIDI File to play (default: the demo phrase)\n"
    "  --out PATH          WAV file to write (default vantle-demo.wav)\n"
    "  --rate HZ           44100, 48000, 88200 or 96000 (default 48000)\n"
    "  --block N           host block size, 1 to 8192 (default 256)\n"
    "  --realtime          process in realtime mode (default offline)\n"
    "  --tempo BPM         tempo of the demo phrase, 20 to 300 (default 112)\n"
    "  --seconds S         length of the render (default: the last event plus --tail)\n"
    "  --tail S            time after the last event (default 3)\n"
    "  --float             32-bit float samples instead of 24-bit integers\n"
    "  --set NAME=VALUE    set a parameter before playing; NAME as --list shows it\n"
    "                      (\"Filter.Cutoff=900\", \"Filter.Type=AnlgLP24\"), or a tag with a\n"
    "                      normalized value (\"6=0.25\"); may be repeated\n"
    "  --load-state FILE   start from a state saved with --save-state\n"
    "  --save-state FILE   save the processor's state when the render has ended\n"
    "  --list              list the parameters with their tags and current values\n"
    "  --bench             measure the standard patches at 48000 Hz in 256-sample blocks\n"
    "  --bench-patch NAME  run one patch (init, full, idle or automation) for --seconds of\n"
    "                      audio, for a profiler such as callgrind\n"
    "  --bench-setup HZ    time the first setupProcessing at that rate in this process\n"
    "  --help              this text\n"
    "Exit codes: 0 done, 1 bad option or input, 2 the output held samples that are not numbers.\n";

namespace
{

// All of the text must be consumed: "12abc" and "" fail. std::from_chars also rejects a leading
// '+' or leading whitespace.
bool parseNumber(std::string_view text, double& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The comparisons are exact: "48000" and "48000.0" pass, "48000.5" does not.
bool isSupportedRate(double rate)
{
    return rate == 44100.0 || rate == 48000.0 || rate == 88200.0 || rate == 96000.0;
}

} // namespace

std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error)
{
    RenderOptions options;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // Whatever follows is taken as the value, even an option: "--out --float" writes to a file
        // named "--float".
        const bool hasValue = i + 1 < args.size();
        auto text = [&](std::string& value)
        {
            if (!hasValue)
            {
                error = arg + " needs a value";
                return false;
            }
            // The pre-increment consumes the value, so the loop does not read it again as an
            // option.
            value = args[++i];
            return true;
        };
        auto number = [&](double& value, double low, double high)
        {
            // The negated range test also rejects a NaN, because every comparison with NaN is
            // false.
            if (!hasValue || !parseNumber(args[i + 1], value) || !(value >= low && value <= high))
            {
                char range[96];
                // %g prints the bounds without trailing zeros, as in " needs a number from 20 to
                // 300".
                std::snprintf(range, sizeof range, " needs a number from %g to %g", low, high);
                error = arg + range;
                return false;
            }
            ++i;
            return true;
        };
        auto rate = [&]()
        {
            // The number is first checked against the wide 0 to 1e6 range, then against the four
            // rates. "--rate 22050" therefore gets the second message, and "--rate x" the first.
            if (!number(options.rate, 0.0, 1e6)) return false;
            if (!isSupportedRate(options.rate))
            {
                error = arg + " must be 44100, 48000, 88200 or 96000";
                return false;
            }
            return true;
        };

        bool ok = true;
        if (arg == "--plugin")
            ok = text(options.plugin);
        else if (arg == "--midi")
            ok = text(options.midiFile);
        else if (arg == "--out")
            ok = text(options.out);
        else if (arg == "--rate")
            ok = rate();
        else if (arg == "--block")
        {
            double block = 0.0;
            // The value must be whole: "256.5" fails, while "1e2" parses as 100 and passes.
            ok = number(block, 1.0, 8192.0) && block == static_cast<int>(block);
            if (!ok) error = "--block needs a whole number from 1 to 8192";
            // This is assigned even on failure; the options are then dropped by the nullopt return
            // below.
            options.blockSize = static_cast<int>(block);
        }
        else if (arg == "--realtime")
            options.realtime = true;
        else if (arg == "--tempo")
            ok = number(options.tempo, 20.0, 300.0);
        else if (arg == "--seconds")
            ok = number(options.seconds, 0.001, kMaxRenderSeconds);
        else if (arg == "--tail")
            ok = number(options.tail, 0.0, 60.0);
        else if (arg == "--float")
            options.floatSamples = true;
        else if (arg == "--set")
        {
            std::string setting;
            ok = text(setting);
            // The split is at the first '=', so "a=b=c" gives the name "a" and the value "b=c".
            // "=900" and "Filter.Cutoff=" are both rejected.
            const auto equals = setting.find('=');
            if (ok && (equals == std::string::npos || equals == 0 || equals + 1 == setting.size()))
            {
                error = "--set needs NAME=VALUE, got '" + setting + "'";
                ok = false;
            }
            if (ok)
                options.settings.push_back({setting.substr(0, equals), setting.substr(equals + 1)});
        }
        else if (arg == "--load-state")
            ok = text(options.loadState);
        else if (arg == "--save-state")
            ok = text(options.saveState);
        else if (arg == "--list")
            options.mode = RenderOptions::Mode::List;
        else if (arg == "--bench")
            options.mode = RenderOptions::Mode::Bench;
        else if (arg == "--bench-patch")
        {
            // The mode is set before the name is checked; a bad name still ends parsing with
            // nullopt.
            options.mode = RenderOptions::Mode::BenchPatch;
            ok = text(options.benchPatch);
            if (ok && options.benchPatch != "init" && options.benchPatch != "full" &&
                options.benchPatch != "idle" && options.benchPatch != "automation")
            {
                error = "--bench-patch must be init, full, idle or automation";
                ok = false;
            }
        }
        else if (arg == "--bench-setup")
        {
            // The rate given to --bench-setup is stored in options.rate and goes through the same
            // checks as --rate.
            options.mode = RenderOptions::Mode::BenchSetup;
            ok = rate();
        }
        else if (arg == "--help" || arg == "-h")
            options.mode = RenderOptions::Mode::Help;
        else
        {
            error = "unknown option '" + arg + "' (--help lists them)";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    return options;
}

} // namespace Vantle::Host
