#pragma once

// The engine's musical clock in quarter notes. It takes over the host's
// position whenever the host reports a new one and otherwise runs on its own
// at the host's tempo, so a stopped transport (same position block after
// block) still moves tempo-synced modulation on. Advanced once per sub-block.
// A value type; [audio] except setSampleRate, which set-up calls. [ui]

#include <cmath>
#include <cstdint>
#include <limits>

namespace VstImpl
{

class TransportTracker
{
public:
    // Takes the host's position when it differs from the one last taken over
    // (a NaN on either side counts as a difference, so the next good position
    // replaces it) and its tempo when it differs from the current one. A tempo
    // that is no number or beyond single precision, where the engine reads it,
    // is not taken: advanced by it, the position would stay NaN or infinite
    // while the host's stands still, and every tempo-synced clock would keep
    // the NaN for good. The last tempo taken stays instead.
    void sync(double hostPosition, double hostTempo) noexcept
    {
        if (!(hostPosition == lastHostPosition))
        {
            lastHostPosition = hostPosition;
            position = hostPosition;
        }
        if (hostTempo != tempo && isUsableTempo(hostTempo))
        {
            tempo = hostTempo;
            updateRate();
        }
    }

    static bool isUsableTempo(double bpm) noexcept
    {
        return std::fabs(bpm) <= static_cast<double>(std::numeric_limits<float>::max());
    }

    void advance(int32_t samples) noexcept { position += samples * quartersPerSample; }

    // Rates that are not positive and finite are ignored: they would turn the
    // clock into infinities. Set-up only accepts a few fixed rates anyway.
    void setSampleRate(double rate) noexcept
    {
        if (!(rate > 0.0) || !std::isfinite(rate)) return;
        sampleRate = rate;
        updateRate();
    }

    double getPosition() const noexcept { return position; }
    double getTempo() const noexcept { return tempo; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getQuartersPerSample() const noexcept { return quartersPerSample; }

private:
    void updateRate() noexcept { quartersPerSample = tempo / (sampleRate * 60.0); }

    double sampleRate = 44100.0;
    double position = 0.0;
    double quartersPerSample = 120.0 / (44100.0 * 60.0);
    double tempo = 120.0;
    double lastHostPosition = 0.0;
};

} // namespace VstImpl
