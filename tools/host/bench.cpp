#include "tools/host/bench.h"

#include "tools/host/bench_patches.h"
#include "tools/host/block_renderer.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/vst_module.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace Vantle::Host
{

namespace
{

constexpr double kRate = 48000.0;
constexpr Steinberg::int32 kBlock = 256;
// Each patch is measured this many times for at least kMinCpuSeconds each. The median run
// keeps one disturbed run from moving the figure; the fastest run is also shown, since on a
// shared machine other work only ever adds time.
constexpr int kRuns = 5;
constexpr double kMinCpuSeconds = 0.5;
// Voices reach their steady sound before measuring.
constexpr double kWarmUpSeconds = 0.5;
// "idle" starts once the output has been silent longer than the delay's longest ring.
constexpr double kIdleSilenceSeconds = 4.0;
constexpr double kIdleGiveUpSeconds = 120.0;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A memory figure of this process in KiB from /proc/self/status ("VmHWM:" the peak resident
// memory, "VmRSS:" the resident memory now), or -1 when it cannot be read.
long statusKib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    return -1;
}

long peakResidentKib()
{
    return statusKib("VmHWM:");
}

// Lets the next peak count from the memory in use now (Linux's clear_refs 5).
void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

struct Measurement
{
    int64_t samples = 0;
    double cpuSeconds = 0.0;
};

// Kept out of line and out of the anonymous namespace: its name is what a profiler is told
// to count (callgrind's --toggle-collect).
__attribute__((noinline)) Measurement measureBlocks(BlockRenderer& renderer, int64_t samples)
{
    Measurement m;
    const double start = threadCpuSeconds();
    for (; m.samples < samples; m.samples += kBlock)
        renderer.render(nullptr, nullptr, kBlock);
    m.cpuSeconds = threadCpuSeconds() - start;
    return m;
}

namespace
{

struct PatchResult
{
    double realtime = 0.0;
    double bestRealtime = 0.0;
    double nsPerSample = 0.0;
    long peakKib = -1;
    double audioSeconds = 0.0;
};

// One instance playing a bench patch, started, as a host loads it for one track.
struct PatchPlayer
{
    std::unique_ptr<PluginInstance> instance;
    std::unique_ptr<BlockRenderer> renderer; // declared last so it goes first: it uses instance
};

std::optional<PatchPlayer> startPatch(VstModule& module, const std::string& patch, double rate,
                                      std::string& error)
{
    PatchPlayer player;
    player.instance = PluginInstance::create(module, error);
    if (!player.instance) return std::nullopt;
    auto performance = benchPatch(patch);
    if (!performance)
    {
        error = "no bench patch '" + patch + "'";
        return std::nullopt;
    }
    auto schedule = makeSchedule(*performance, *player.instance, rate, error);
    if (!schedule || !player.instance->start(rate, kBlock, Steinberg::Vst::kRealtime, error))
        return std::nullopt;
    player.renderer = std::make_unique<BlockRenderer>(*player.instance, std::move(*schedule), rate,
                                                      kBlock, Steinberg::Vst::kRealtime);
    return player;
}

bool warmUp(BlockRenderer& renderer, const std::string& patch, std::string& error)
{
    const auto warmUpSamples = static_cast<int64_t>(kWarmUpSeconds * kRate);
    while (renderer.position() < warmUpSamples)
        if (!renderer.render(nullptr, nullptr, kBlock))
        {
            error = "the processor refused a block";
            return false;
        }
    if (patch != "idle") return true;

    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    int64_t silent = 0;
    const auto needed = static_cast<int64_t>(kIdleSilenceSeconds * kRate);
    const auto giveUp = static_cast<int64_t>(kIdleGiveUpSeconds * kRate);
    while (silent < needed && renderer.position() < giveUp)
    {
        renderer.render(left.data(), right.data(), kBlock);
        const bool quiet =
            std::all_of(left.begin(), left.end(), [](float x) { return x == 0.f; }) &&
            std::all_of(right.begin(), right.end(), [](float x) { return x == 0.f; });
        silent = quiet ? silent + kBlock : 0;
    }
    if (silent < needed)
    {
        error = "the output never fell silent after the notes ended";
        return false;
    }
    return true;
}

// One instance per patch, as a host would load it for one track.
bool measurePatch(VstModule& module, const std::string& patch, PatchResult& result,
                  std::string& error)
{
    resetPeakResident();
    auto player = startPatch(module, patch, kRate, error);
    if (!player || !warmUp(*player->renderer, patch, error)) return false;

    std::vector<Measurement> measured;
    for (int run = 0; run < kRuns; ++run)
    {
        // Whole seconds of audio at a time until enough CPU time has passed.
        Measurement m;
        while (m.cpuSeconds < kMinCpuSeconds)
        {
            const Measurement part = measureBlocks(*player->renderer, static_cast<int64_t>(kRate));
            m.samples += part.samples;
            m.cpuSeconds += part.cpuSeconds;
        }
        measured.push_back(m);
    }
    std::sort(measured.begin(), measured.end(),
              [](const Measurement& a, const Measurement& b)
              { return a.cpuSeconds / a.samples < b.cpuSeconds / b.samples; });
    const Measurement& median = measured[measured.size() / 2];
    result.audioSeconds = static_cast<double>(median.samples) / kRate;
    result.realtime = result.audioSeconds / median.cpuSeconds;
    result.nsPerSample = 1e9 * median.cpuSeconds / static_cast<double>(median.samples);
    const Measurement& best = measured.front();
    result.bestRealtime = static_cast<double>(best.samples) / kRate / best.cpuSeconds;
    result.peakKib = peakResidentKib();
    return true;
}

struct SetupTime
{
    double wallMs = -1.0;
    double cpuMs = -1.0;
};

bool timeFirstSetup(const std::string& modulePath, double rate, SetupTime& time, std::string& error)
{
    auto module = VstModule::load(modulePath, error);
    if (!module) return false;
    auto instance = PluginInstance::create(*module, error);
    if (!instance) return false;
    const double wall = wallSeconds();
    const double cpu = threadCpuSeconds();
    if (!instance->setup(rate, kBlock, Steinberg::Vst::kRealtime, error)) return false;
    time.cpuMs = 1e3 * (threadCpuSeconds() - cpu);
    time.wallMs = 1e3 * (wallSeconds() - wall);
    return true;
}

// Runs work in a child process that has never loaded the module, so the process-wide
// wavetables are built from nothing as in a host's first instance; the child hands back
// the trivially copyable result through a pipe.
template <typename Result, typename Work>
bool runInFreshProcess(Result& result, Work work)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
    {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0)
    {
        close(fds[0]);
        Result measured{};
        std::string error;
        const bool ok = work(measured, error);
        if (!ok) std::fprintf(stderr, "vantle-render: %s\n", error.c_str());
        const ssize_t written = write(fds[1], &measured, sizeof measured);
        _exit(ok && written == static_cast<ssize_t>(sizeof measured) ? 0 : 1);
    }
    close(fds[1]);
    const ssize_t got = read(fds[0], &result, sizeof result);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got == static_cast<ssize_t>(sizeof result) && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

long residentKib()
{
    return statusKib("VmRSS:");
}

struct InstanceMemory
{
    double sharedMib = -1.0;      // what the first instance adds beyond one instance's own
    double perInstanceMib = -1.0; // what each further instance adds
};

// Resident memory of instances running "full" at 96000 Hz (the largest buffers): the first
// one builds the shared wavetables, each further one adds only its own state.
bool measureInstanceMemory(const std::string& modulePath, InstanceMemory& memory,
                           std::string& error)
{
    constexpr double kMemoryRate = 96000.0;
    constexpr int kInstances = 5;
    auto module = VstModule::load(modulePath, error);
    if (!module) return false;
    const long loaded = residentKib();
    std::vector<PatchPlayer> players;
    long afterFirst = -1;
    for (int i = 0; i < kInstances; ++i)
    {
        auto player = startPatch(*module, "full", kMemoryRate, error);
        if (!player) return false;
        // Every note sounding and the delay's lines written through, so the instance's
        // memory is touched as in use.
        while (player->renderer->position() < static_cast<int64_t>(4.0 * kMemoryRate))
            player->renderer->render(nullptr, nullptr, kBlock);
        players.push_back(std::move(*player));
        if (i == 0) afterFirst = residentKib();
    }
    const long afterAll = residentKib();
    if (loaded < 0 || afterFirst < 0 || afterAll < 0)
    {
        error = "resident memory cannot be read";
        return false;
    }
    memory.perInstanceMib = static_cast<double>(afterAll - afterFirst) / 1024.0 / (kInstances - 1);
    memory.sharedMib = static_cast<double>(afterFirst - loaded) / 1024.0 - memory.perInstanceMib;
    return true;
}

} // namespace

bool runBench(const std::string& modulePath)
{
    // Before this process loads the module itself, so the children start from nothing.
    std::array<SetupTime, 2> setups;
    const std::array<double, 2> setupRates{44100.0, 96000.0};
    for (std::size_t i = 0; i < setups.size(); ++i)
        if (!runInFreshProcess(setups[i], [&](SetupTime& t, std::string& error)
                               { return timeFirstSetup(modulePath, setupRates[i], t, error); }))
        {
            std::fprintf(stderr, "vantle-render: timing setupProcessing at %.0f Hz failed\n",
                         setupRates[i]);
            return false;
        }

    InstanceMemory memory;
    if (!runInFreshProcess(memory, [&](InstanceMemory& m, std::string& error)
                           { return measureInstanceMemory(modulePath, m, error); }))
    {
        std::fprintf(stderr, "vantle-render: measuring the memory per instance failed\n");
        return false;
    }

    std::string error;
    auto module = VstModule::load(modulePath, error);
    if (!module)
    {
        std::fprintf(stderr, "vantle-render: %s\n", error.c_str());
        return false;
    }
    std::printf("Vantle through its VST3 interfaces: %.0f Hz, %d-sample host blocks, one core\n"
                "(the thread's CPU time; median and fastest of %d runs of at least %.1f s CPU "
                "each)\n\n",
                kRate, kBlock, kRuns, kMinCpuSeconds);
    std::printf("%-10s %12s %10s %18s %14s %12s\n", "patch", "realtime x", "fastest x",
                "ns / host sample", "peak RSS MiB", "audio s");
    for (const char* patch : {"init", "full", "idle", "automation"})
    {
        PatchResult r;
        if (!measurePatch(*module, patch, r, error))
        {
            std::fprintf(stderr, "vantle-render: patch %s: %s\n", patch, error.c_str());
            return false;
        }
        std::printf("%-10s %12.2f %10.2f %18.1f %14.1f %12.1f\n", patch, r.realtime, r.bestRealtime,
                    r.nsPerSample, static_cast<double>(r.peakKib) / 1024.0, r.audioSeconds);
        std::fflush(stdout);
    }
    std::printf("\nfirst setupProcessing (builds the wavetables), each in a fresh process:\n");
    for (std::size_t i = 0; i < setups.size(); ++i)
        std::printf("  %6.0f Hz  %8.1f ms wall  %8.1f ms CPU\n", setupRates[i], setups[i].wallMs,
                    setups[i].cpuMs);
    std::printf("\nresident memory of instances playing \"full\" at 96000 Hz:\n"
                "  shared by all instances (wavetables, code) %6.2f MiB\n"
                "  each instance                              %6.2f MiB\n",
                memory.sharedMib, memory.perInstanceMib);
    std::printf("\ninstructions per host sample of \"full\": run under callgrind, counting only\n"
                "the measured blocks, and divide the total Ir by the host samples printed:\n"
                "  valgrind --tool=callgrind --toggle-collect='Vantle::Host::measureBlocks*' \\\n"
                "    vantle-render --bench-patch full --seconds 1\n");
    return true;
}

bool runBenchPatch(const std::string& modulePath, const std::string& patch, double seconds)
{
    std::string error;
    auto module = VstModule::load(modulePath, error);
    if (!module)
    {
        std::fprintf(stderr, "vantle-render: %s\n", error.c_str());
        return false;
    }
    auto player = startPatch(*module, patch, kRate, error);
    if (!player || !warmUp(*player->renderer, patch, error))
    {
        std::fprintf(stderr, "vantle-render: patch %s: %s\n", patch.c_str(), error.c_str());
        return false;
    }
    const Measurement m = measureBlocks(*player->renderer, static_cast<int64_t>(seconds * kRate));
    std::printf("patch %s: %lld host samples measured (%.2f s of audio at %.0f Hz in %d-sample "
                "blocks), %.1f ns per host sample, realtime x %.2f\n",
                patch.c_str(), static_cast<long long>(m.samples),
                static_cast<double>(m.samples) / kRate, kRate, kBlock,
                1e9 * m.cpuSeconds / static_cast<double>(m.samples),
                static_cast<double>(m.samples) / kRate / m.cpuSeconds);
    return true;
}

bool runBenchSetup(const std::string& modulePath, double rate)
{
    SetupTime time;
    std::string error;
    if (!timeFirstSetup(modulePath, rate, time, error))
    {
        std::fprintf(stderr, "vantle-render: %s\n", error.c_str());
        return false;
    }
    std::printf("first setupProcessing at %.0f Hz: %.1f ms wall, %.1f ms CPU\n", rate, time.wallMs,
                time.cpuMs);
    return true;
}

} // namespace Vantle::Host
