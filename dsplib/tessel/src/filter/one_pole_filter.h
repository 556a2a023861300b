#pragma once

#include "dsplib/dsplib.h"

namespace tessel
{

// RC one-pole, high-pass or low-pass, on lanes 0 and 1 of a frame. Setters run
// once per block; processStereo is real-time safe.
struct OnePoleFilter
{
    static constexpr float kTwoPi = 6.2831855f;

    float alpha = 0.f;
    float cutoff = 0.f;
    float omega = kTwoPi * 1000.f;
    float dt = 1.f;
    alignas(16) float x1[4] = {0.f, 0.f, 0.f, 0.f};
    alignas(16) float y1[4] = {0.f, 0.f, 0.f, 0.f};
    bool highPass = false;

    void setHighPass(bool isHighPass) noexcept
    {
        highPass = isHighPass;
        updateAlpha();
    }

    // Always recomputes: the sample rate may have changed since the last call.
    // NaN or negative cutoffs are ignored (they would make the pole unstable).
    void setFrequency(float hz) noexcept
    {
        if (!(hz >= 0.f)) return;
        cutoff = hz;
        omega = hz * kTwoPi;
        updateAlpha();
    }

    // Coefficients follow at the next setFrequency or setHighPass. A rate that
    // is not positive is ignored.
    void setSampleRate(float sampleRate) noexcept
    {
        if (!(sampleRate > 0.f)) return;
        dt = 1.f / sampleRate;
    }

    void processStereo(AudioFrame& frame) noexcept
    {
        for (int i = 0; i < 2; ++i)
        {
            const float x = frame.lanes[i];
            // The input difference first: it is exact for close neighbours, so
            // a 0 Hz high-pass (alpha 1) adds next to no rounding drift.
            const float y =
                highPass ? alpha * (y1[i] + (x - x1[i])) : y1[i] * (1.f - alpha) + alpha * x;
            x1[i] = x;
            y1[i] = y;
            frame.lanes[i] = y;
        }
    }

    // Forgets the input and output history (the coefficients stay).
    void resetHistory() noexcept
    {
        for (int i = 0; i < 4; ++i)
            x1[i] = y1[i] = 0.f;
    }

private:
    // RC = 1/omega; high-pass alpha = RC/(RC + dt) = 1/(1 + dt*omega), low-pass
    // alpha = dt/(RC + dt) = 1/(1 + 1/(dt*omega)). Written through dt*omega so
    // 0 Hz and very high cutoffs give 1 or 0 instead of inf/inf.
    void updateAlpha() noexcept
    {
        const float k = dt * omega;
        alpha = highPass ? 1.f / (1.f + k) : 1.f / (1.f + 1.f / k);
    }
};

} // namespace tessel
