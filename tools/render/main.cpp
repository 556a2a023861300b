// vantle-engine-render: plays the engine graph without a host and writes a stereo WAV file,
// then reports what a listener would check (level, clipping, invalid samples, clicks).

#include "tools/engine/engine_runner.h"
#include "tools/engine/score.h"
#include "tools/engine/demo_score.h"
#include "tools/engine/signal_report.h"
#include "tools/render/open_file.h"
#include "tools/render/program_arguments.h"
#include "tools/render/wav_file.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace Vantle::Tools;

// Printed for --help and after an unknown or incomplete option.
constexpr const char* kUsage =
    "usage: vantle-engine-render [options]\n"
    "  --out PATH      WAV file to write (default vantle-demo.wav)\n"
    "  --rate HZ       44100, 48000, 88200 or 96000 (default 48000)\n"
    "  --seconds S     length (default: the score's last event plus --tail)\n"
    "  --tail S        time after the last event (default 3)\n"
    "  --score FILE    text score to play (default: the built-in demo phrase)\n"
    "  --print-demo    print the demo phrase as a score and exit\n"
    "  --float         32-bit float samples instead of 24-bit integers\n";

// Longest render the tool holds in memory: five minutes, 230 MB of samples at 96 kHz.
constexpr double kMaxSeconds = 300.0;

// Defaults match the usage text.
struct Options
{
    std::string out = "vantle-demo.wav";
    double rate = 48000.0;
    // A negative value means no length was given; run derives the length from the score instead.
    double seconds = -1.0;
    double tail = 3.0;
    std::string scorePath;
    bool printDemo = false;
    bool floatSamples = false;
};

// Succeeds only when the whole text is one number: "3x" fails because from_chars stops before the
// x, and an out-of-range value fails through its error code.
bool parseDouble(std::string_view text, double& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// False with a message on stderr when the arguments are wrong.
bool parseOptions(const std::vector<std::string>& args, Options& options)
{
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        // An option that needs a value but comes last, such as a trailing --out, falls through to
        // the unknown-or-incomplete branch.
        const bool hasValue = i + 1 < args.size();
        // Consumes the next argument even when it does not parse. The range test is written
        // negated so that a parsed "nan", which compares false both ways, is rejected too.
        auto number = [&](double& value, double low, double high)
        {
            if (!hasValue || !parseDouble(args[++i], value) || !(value >= low && value <= high))
            {
                std::fprintf(stderr, "%.*s needs a number from %g to %g\n",
                             static_cast<int>(arg.size()), arg.data(), low, high);
                return false;
            }
            return true;
        };
        if (arg == "--out" && hasValue)
            options.out = args[++i];
        else if (arg == "--score" && hasValue)
            options.scorePath = args[++i];
        else if (arg == "--rate")
        {
            // The broad range check comes first so that text which is not a number gets the number
            // message. isSupportedRate then narrows the value to the four listed rates.
            if (!number(options.rate, 0.0, 1e6)) return false;
            if (!EngineRunner::isSupportedRate(options.rate))
            {
                std::fprintf(stderr, "--rate must be 44100, 48000, 88200 or 96000\n");
                return false;
            }
        }
        else if (arg == "--seconds")
        {
            // The lower bound keeps any given length positive, which run relies on to tell a given
            // length from a derived one.
            if (!number(options.seconds, 0.001, kMaxSeconds)) return false;
        }
        else if (arg == "--tail")
        {
            if (!number(options.tail, 0.0, 60.0)) return false;
        }
        else if (arg == "--print-demo")
            options.printDemo = true;
        else if (arg == "--float")
            options.floatSamples = true;
        else
        {
            std::fprintf(stderr, "unknown or incomplete option '%s'\n%s", args[i].c_str(), kUsage);
            return false;
        }
    }
    return true;
}

// Reads the whole file in 4096-byte pieces. It returns false when the file cannot be opened or a
// read fails, and text is cleared only after the open succeeds.
bool readFile(const std::string& path, std::string& text)
{
    const OwnedFile file(openFile(path, "rb"));
    if (!file) return false;
    text.clear();
    char chunk[4096];
    while (const std::size_t read = std::fread(chunk, 1, sizeof chunk, file.get()))
        text.append(chunk, read);
    return !std::ferror(file.get());
}

// The summary line gives the full count of click suspects, but at most the first 10 times are
// listed.
void printReport(const char* name, const SignalReport& r)
{
    std::printf("%-5s peak %7.2f dBFS  rms %7.2f dBFS  over full scale %lld  non-finite %lld  "
                "largest step %.4f  click suspects %zu\n",
                name, r.peakDb, r.rmsDb, static_cast<long long>(r.overFullScale),
                static_cast<long long>(r.nonFinite), r.largestStep, r.clickSeconds.size());
    for (std::size_t i = 0; i < r.clickSeconds.size() && i < 10; ++i)
        std::printf("      click suspect at %.4f s\n", r.clickSeconds[i]);
}

int run(const Options& options)
{
    // Starts as the built-in demo phrase and is replaced only when --score names a readable file.
    std::string scoreText(kDemoScore);
    if (!options.scorePath.empty() && !readFile(options.scorePath, scoreText))
    {
        std::fprintf(stderr, "cannot read score '%s'\n", options.scorePath.c_str());
        return 1;
    }
    ScoreResult parsed = parseScore(scoreText, options.rate);
    if (!parsed.ok())
    {
        std::fprintf(stderr, "score line %d: %s\n", parsed.errorLine, parsed.error.c_str());
        return 1;
    }

    // Example: with lastFrame 96000 at 48000 Hz and a tail of 3, the length is 96000/48000 + 3 = 5
    // s. A derived length is capped at kMaxSeconds; a given one was already capped by
    // parseOptions.
    const double seconds =
        options.seconds > 0.0
            ? options.seconds
            : std::min(kMaxSeconds,
                       static_cast<double>(parsed.score.lastFrame) / options.rate + options.tail);
    // Rounded to the nearest frame: 5 s at 48000 Hz gives 240000 frames. A score with lastFrame 0
    // and --tail 0 gives 0 frames, so nothing is rendered and the WAV holds no samples.
    const auto frames = static_cast<int64_t>(seconds * options.rate + 0.5);
    std::vector<float> left(static_cast<std::size_t>(frames));
    std::vector<float> right(static_cast<std::size_t>(frames));

    EngineRunner runner(options.rate);
    runner.setScore(std::move(parsed.score.events));
    // Host-sized blocks, as a host would call; the runner cuts them into engine runs.
    constexpr int64_t kHostBlock = 512;
    // The last block is shorter: 240000 frames are 468 blocks of 512 and one of 384.
    for (int64_t at = 0; at < frames; at += kHostBlock)
        runner.render(left.data() + at, right.data() + at, std::min(kHostBlock, frames - at));

    // The cast to int32 loses nothing because every supported rate is a whole number.
    const std::string error =
        writeStereoWav(options.out, left, right, static_cast<int32_t>(options.rate),
                       options.floatSamples ? WavSampleFormat::Float32 : WavSampleFormat::Pcm24);
    if (!error.empty())
    {
        std::fprintf(stderr, "cannot write '%s': %s\n", options.out.c_str(), error.c_str());
        return 1;
    }

    std::printf("%s: %.3f s at %.0f Hz, stereo\n", options.out.c_str(), seconds, options.rate);
    const SignalReport leftReport = analyseSignal(left, options.rate);
    const SignalReport rightReport = analyseSignal(right, options.rate);
    printReport("left", leftReport);
    printReport("right", rightReport);
    // Exit code 2 reports invalid samples, while clipping or clicks alone still exit with 0.
    return leftReport.nonFinite + rightReport.nonFinite > 0 ? 2 : 0;
}

// --help and -h count only as the first argument; anywhere else they are unknown options. All
// options are parsed before --print-demo acts, so a bad option also stops the demo print.
// Exceptions from rendering or writing become exit code 1.
int runProgram(const std::vector<std::string>& args)
{
    Options options;
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h"))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!parseOptions(args, options)) return 1;
    if (options.printDemo)
    {
        std::fwrite(kDemoScore.data(), 1, kDemoScore.size(), stdout);
        return 0;
    }
    try
    {
        return run(options);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "vantle-engine-render: %s\n", e.what());
        return 1;
    }
}

} // namespace

#if defined(_WIN32)
// On Windows the program starts at wmain so the arguments arrive in UTF-16.
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
    return runProgram(programArguments(argc, argv));
}
