#pragma once

// Common interface of the voice filter kernels. The filter module pushes cutoff, resonance
// and sample rate to all its kernels through this base once per block; the per-sample steps
// live in the kernels themselves and are never virtual.

namespace Tolvek::Dsp::Filter
{

class Base
{
public:
    virtual void setCutoff(float hz) noexcept { cutoff = hz; }
    virtual float getCutoff() const noexcept { return cutoff; }
    virtual void setResonance(float resonance) noexcept { resonanceAmount = resonance; }
    virtual float getResonance() const noexcept { return resonanceAmount; }
    virtual void setSampleRate(float fs) noexcept
    {
        sampleRate = fs;
        sampleRateRecip = 1.f / fs;
    }
    // Clears the signal state; coefficients and modes stay.
    virtual void reset() noexcept {}

protected:
    Base() = default;
    Base(const Base&) = default;
    Base& operator=(const Base&) = default;
    // Kernels are owned by value, never deleted through the base.
    ~Base() = default;

    float cutoff = 22000.f;
    float resonanceAmount = 0.f;
    float sampleRate = 44100.f;
    float sampleRateRecip = 1.f / 44100.f;
};

} // namespace Tolvek::Dsp::Filter
