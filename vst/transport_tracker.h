#pragma once

// The engine's musical clock in quarter notes. It takes over the host's
// position whenever the host reports a new one and otherwise runs on its own
// at the host's tempo, so a stopped transport (same position block after
// block) still moves tempo-synced modulation on. Advanced once per sub-block.
// A value type; [audio] except setSampleRate, which set-up calls. [ui]

#include <cmath>
#include <cstdint>

namespace VstImpl
{

class TransportTracker
{
public:
    // Takes the host's position when it differs from the one last taken over
    // and its tempo when it differs from the current one; a NaN on either
    // side counts as a difference.
    void sync(double hostPosition, double hostTempo) noexcept
    {
        if (!(hostPosition == lastHostPosition))
        {
            lastHostPosition = hostPosition;
            position = hostPosition;
        }
        if (!(hostTempo == tempo))
        {
            tempo = hostTempo;
            updateRate();
        }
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
