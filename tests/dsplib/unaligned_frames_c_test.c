/* Frames cast from a caller's float buffer need only a float's alignment: here
 * they start 4 bytes past a 16-byte boundary, in and out, and in place. */

#include "dsplib/dsplib.h"

#include <stddef.h>

enum
{
    kFrames = 40
};

int dsplib_c_unaligned_frames(void);

/* Returns 0 when every check passed, else the number of the first that failed. */
int dsplib_c_unaligned_frames(void)
{
    _Alignas(16) float inBuffer[1 + 4 * kFrames];
    _Alignas(16) float outBuffer[1 + 4 * kFrames];
    AudioFrame* in = (AudioFrame*)(void*)(inBuffer + 1);
    AudioFrame* out = (AudioFrame*)(void*)(outBuffer + 1);
    TranceGateState* gate = trance_gate_create();
    StereoDelayState* delay = stereo_delay_create();
    int failed = 0;
    int i;

    for (i = 0; i < 1 + 4 * kFrames; ++i)
        inBuffer[i] = outBuffer[i] = 0.f;
    in[0].lanes[0] = 0.5f;
    in[0].lanes[1] = -0.5f;
    if (!gate || !delay) failed = 1;

    if (!failed)
    {
        /* A pending start delay copies whole frames from in to out. */
        trance_gate_set_sample_rate(gate, 48000.f);
        trance_gate_set_project_time(gate, 0.0);
        trance_gate_restart(gate, 0.25f, 0.f);
        for (i = 0; i < kFrames; ++i)
            trance_gate_process(gate, &in[i], &out[i]);
        if (out[0].lanes[0] != 0.5f || out[0].lanes[1] != -0.5f || out[1].lanes[0] != 0.f)
            failed = 2;
        trance_gate_restart(gate, 0.f, 0.f);
    }

    if (!failed)
    {
        /* Depth 0 passes the input through, in place. */
        trance_gate_set_mix(gate, 0.f);
        for (i = 0; i < kFrames; ++i)
            trance_gate_process(gate, &in[i], &in[i]);
        if (in[0].lanes[0] != 0.5f || in[0].lanes[1] != -0.5f || in[1].lanes[0] != 0.f) failed = 3;
    }

    if (!failed)
    {
        /* A 64-sample ring at half its length: the impulse returns at frame 32. */
        stereo_delay_resize(delay, 64);
        stereo_delay_set_sample_rate(delay, 48000.f);
        stereo_delay_set_lo_cut(delay, 0.f);
        stereo_delay_set_hi_cut(delay, 1e12f);
        stereo_delay_set_feedback(delay, 0.f);
        stereo_delay_set_time_left(delay, 0.5f);
        stereo_delay_set_time_right(delay, 0.5f);
        stereo_delay_reset_heads(delay);
        for (i = 0; i < kFrames; ++i)
            stereo_delay_process(delay, &in[i], &out[i]);
        for (i = 0; i < kFrames && !failed; ++i)
        {
            const float left = i == 32 ? 0.5f : 0.f;
            if (out[i].lanes[0] != left || out[i].lanes[1] != -left) failed = 4;
        }
        if (outBuffer[0] != 0.f) failed = 5; /* nothing written before the first frame */
    }

    trance_gate_destroy(gate);
    stereo_delay_destroy(delay);
    return failed;
}
