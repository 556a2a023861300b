/*
 * Runs the vantle-render command line: the options are parsed, then help, one of the bench modes,
 * or render (which also serves --list) is chosen. render builds the performance, adds the --set
 * settings at time 0, loads the module and one instance, and can load a saved state. It then
 * either lists the parameters or starts the processor and renders fixed-size blocks into two float
 * buffers. Afterwards it stops the processor, can save the state, writes the WAV file and prints a
 * level report for each channel. Every failure returns through fail, and runRenderCommand turns
 * exceptions into exit code 1.
 */
#include "tools/host/render_command.h"

#include "tools/host/bench.h"
#include "tools/host/block_renderer.h"
#include "tools/host/demo_phrase.h"
#include "tools/host/file_stream.h"
#include "tools/host/midi_file.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/render_options.h"
#include "tools/host/vst_module.h"

#include "tools/engine/signal_report.h"
#include "tools/render/wav_file.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#ifndef VANTLE_RENDER_DEFAULT_MODULE
#error "VANTLE_RENDER_DEFAULT_MODULE must name the built Vantle.so"
#endif

namespace Vantle::Host
{

namespace
{

// kNonFinite comes only from render, after the WAV has been written, when either channel's report
// counts a sample that is not a number.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kNonFinite = 2;

// Returns kFailed so a caller can report and exit in one statement, as in "return fail(error)".
int fail(const std::string& message)
{
    std::fprintf(stderr, "vantle-render: %s\n", message.c_str());
    return kFailed;
}

void printReport(const char* name, const Tools::SignalReport& r)
{
    std::printf("  %-5s peak %7.2f dBFS  rms %7.2f dBFS  clipped samples %lld  non-finite %lld\n",
                name, r.peakDb, r.rmsDb, static_cast<long long>(r.overFullScale),
                static_cast<long long>(r.nonFinite));
}

// Each value is read from the controller's current normalized value and shown in the controller's
// own text, with the units added after a space only when the entry has any.
int listParameters(PluginInstance& instance)
{
    std::printf("%-34s %10s  %s\n", "name", "tag", "value");
    for (const ParameterEntry& p : instance.parameters())
    {
        const double value = instance.controller().getParamNormalized(p.tag);
        std::string text = instance.valueText(p.tag, value);
        if (!p.units.empty()) text += " " + p.units;
        std::printf("%-34s %10u  %s\n", p.name.c_str(), p.tag, text.c_str());
    }
    return kDone;
}

bool loadState(PluginInstance& instance, const std::string& path, std::string& error)
{
    std::string why;
    auto stream = FileStream::open(path, FileStream::Mode::Read, why);
    if (!stream)
    {
        error = "cannot read state '" + path + "': " + why;
        return false;
    }
    if (!instance.loadState(*stream, why))
    {
        error = "state '" + path + "': " + why;
        return false;
    }
    return true;
}

bool saveState(PluginInstance& instance, const std::string& path, std::string& error)
{
    std::string why;
    auto stream = FileStream::open(path, FileStream::Mode::Write, why);
    if (!stream)
    {
        error = "cannot write state '" + path + "': " + why;
        return false;
    }
    // close is checked as well, because a write can fail when the file is closed. When only close
    // fails, why is still empty, so "write failed" is printed instead.
    if (!instance.saveState(*stream, why) || !stream->close())
    {
        error = "state '" + path + "' not saved: " + (why.empty() ? "write failed" : why);
        return false;
    }
    return true;
}

int render(const RenderOptions& options, const std::string& path)
{
    std::string error;
    std::optional<Performance> performance;
    // readMidiFile reports its failure through error; fail below prints that message.
    if (!options.midiFile.empty())
        performance = readMidiFile(options.midiFile, error);
    else
        performance = demoPhrase(options.tempo);
    if (!performance) return fail(error);
    // Settings come after the performance's own at time 0, so they win.
    for (const ParameterSetting& s : options.settings)
        performance->parameter(0.0, s.name, s.value);
    performance->finish();

    auto module = VstModule::load(path, error);
    if (!module) return fail(error);
    auto instance = PluginInstance::create(*module, error);
    if (!instance) return fail(error);
    // The state is loaded before listing or scheduling, so --list shows the loaded values and the
    // schedule's --set values are applied on top of them.
    if (!options.loadState.empty() && !loadState(*instance, options.loadState, error))
        return fail(error);
    // List mode returns here, so the processor is never set up or activated.
    if (options.mode == RenderOptions::Mode::List) return listParameters(*instance);
    // The schedule is built before start, so a schedule error returns before the processor is ever
    // set up.
    auto schedule = makeSchedule(*performance, *instance, options.rate, error);
    if (!schedule) return fail(error);
    const int32_t processMode =
        options.realtime ? Steinberg::Vst::kRealtime : Steinberg::Vst::kOffline;
    if (!instance->start(options.rate, options.blockSize, processMode, error)) return fail(error);

    // An explicit --seconds wins. Otherwise the length is the last event plus the tail, capped at
    // kMaxRenderSeconds. For example, endSeconds 8.5 with tail 3 gives 11.5 s.
    const double seconds =
        options.seconds > 0.0 ? options.seconds
                              : std::min(kMaxRenderSeconds, performance->endSeconds + options.tail);
    // The + 0.5 rounds to the nearest frame. 11.5 s at 48000 Hz gives 552000 frames; 0.001 s at
    // 44100 Hz gives 44.1 + 0.5 = 44.6, which truncates to 44.
    const auto frames = static_cast<int64_t>(seconds * options.rate + 0.5);
    std::vector<float> left(static_cast<std::size_t>(frames));
    std::vector<float> right(static_cast<std::size_t>(frames));
    // This is read now because the schedule is moved into the renderer on the next line.
    const int unmapped = schedule->unmappedControllers;
    BlockRenderer renderer(*instance, std::move(*schedule), options.rate, options.blockSize,
                           processMode);
    // Only the last block can be short. 552000 frames in blocks of 256 make 2156 full blocks
    // (551936 frames) and one final block of 64.
    for (int64_t at = 0; at < frames; at += options.blockSize)
    {
        const auto n = static_cast<int32_t>(std::min<int64_t>(options.blockSize, frames - at));
        if (!renderer.render(left.data() + at, right.data() + at, n))
            return fail("the processor refused a block at sample " + std::to_string(at));
    }
    // The processor is stopped before its state is saved and before the file is written.
    instance->stop();

    if (!options.saveState.empty() && !saveState(*instance, options.saveState, error))
        return fail(error);
    // writeStereoWav returns an empty string on success and a message otherwise.
    error = Tools::writeStereoWav(options.out, left, right, static_cast<int32_t>(options.rate),
                                  options.floatSamples ? Tools::WavSampleFormat::Float32
                                                       : Tools::WavSampleFormat::Pcm24);
    if (!error.empty()) return fail("cannot write '" + options.out + "': " + error);

    std::printf("%s: %.3f s at %.0f Hz, stereo, %s, through %s\n", options.out.c_str(), seconds,
                options.rate, options.floatSamples ? "32-bit float" : "24-bit", path.c_str());
    if (unmapped > 0)
        std::printf("  %d controller events had no parameter mapped to them\n", unmapped);
    const auto leftReport = Tools::analyseSignal(left, options.rate);
    const auto rightReport = Tools::analyseSignal(right, options.rate);
    printReport("left", leftReport);
    printReport("right", rightReport);
    if (!options.saveState.empty()) std::printf("  state saved to %s\n", options.saveState.c_str());
    // The file is kept even when it holds samples that are not numbers; only the exit code reports
    // them.
    return leftReport.nonFinite + rightReport.nonFinite > 0 ? kNonFinite : kDone;
}

} // namespace

// A plugin path given on the command line overrides the compiled-in default module.
int runRenderCommand(const std::vector<std::string>& args)
{
    try
    {
        std::string error;
        const auto options = parseRenderOptions(args, error);
        if (!options) return fail(error);
        const std::string plugin =
            options->plugin.empty() ? VANTLE_RENDER_DEFAULT_MODULE : options->plugin;
        switch (options->mode)
        {
        case RenderOptions::Mode::Help:
            std::fputs(kRenderUsage, stdout);
            return kDone;
        case RenderOptions::Mode::Bench:
            return runBench(plugin) ? kDone : kFailed;
        case RenderOptions::Mode::BenchPatch:
            // --seconds defaults to -1, so a bench patch measures 10 s of audio unless a length is
            // given.
            return runBenchPatch(plugin, options->benchPatch,
                                 options->seconds > 0.0 ? options->seconds : 10.0)
                       ? kDone
                       : kFailed;
        case RenderOptions::Mode::BenchSetup:
            return runBenchSetup(plugin, options->rate) ? kDone : kFailed;
        case RenderOptions::Mode::Render:
        case RenderOptions::Mode::List:
            return render(*options, plugin);
        }
        // Reached only if the mode holds a value not handled by any case above.
        return kFailed;
    }
    catch (const std::exception& e)
    {
        return fail(e.what());
    }
    catch (...)
    {
        return fail("unexpected failure");
    }
}

} // namespace Vantle::Host
