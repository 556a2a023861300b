/* Compiled as strict C11: proves the public header stays C and that its
 * functions link with C linkage. */

#include "dsplib/dsplib.h"

#include <stddef.h>

_Static_assert(sizeof(AudioFrame) == 16, "AudioFrame is four floats");
_Static_assert(_Alignof(AudioFrame) == _Alignof(float), "AudioFrame needs no more than a float");

int dsplib_c_round_trip(void);
int dsplib_c_unaligned_frames(void);

/* A 64-sample ring read at half its length, filters open, no feedback: an
 * impulse returns unchanged 32 frames later. */
static void setHalfRingDelay(StereoDelayState* delay)
{
    stereo_delay_resize(delay, 64);
    stereo_delay_set_sample_rate(delay, 48000.f);
    stereo_delay_set_lo_cut(delay, 0.f);
    stereo_delay_set_hi_cut(delay, 1e12f);
    stereo_delay_set_feedback(delay, 0.f);
    stereo_delay_set_time_left(delay, 0.5f);
    stereo_delay_set_time_right(delay, 0.5f);
    stereo_delay_reset_heads(delay);
}

/* Returns 0 when every check passed, else the number of the first that failed. */
int dsplib_c_round_trip(void)
{
    TranceGateState* gate = trance_gate_create();
    StereoDelayState* delay = stereo_delay_create();
    AudioFrame in = {{0.5f, -0.5f, 0.f, 0.f}};
    AudioFrame out = {{0.f, 0.f, 0.f, 0.f}};
    AudioFrame silent = {{0.f, 0.f, 0.f, 0.f}};
    int failed = 0;
    int i;

    if (!gate || !delay) failed = 1;

    if (!failed)
    {
        bool stepped;
        trance_gate_set_sample_rate(gate, 48000.f);
        trance_gate_set_mix(gate, 0.f);
        trance_gate_set_project_time(gate, 0.0);
        stepped = trance_gate_process(gate, &in, &out);
        if (stepped || out.lanes[0] != 0.5f || out.lanes[1] != -0.5f) failed = 2;
    }

    if (!failed)
    {
        setHalfRingDelay(delay);
        stereo_delay_process(delay, &in, &out);
        for (i = 1; i < 32; ++i)
            stereo_delay_process(delay, &silent, &out);
        stereo_delay_process(delay, &silent, &out);
        if (out.lanes[0] != 0.5f || out.lanes[1] != -0.5f) failed = 3;
    }

    trance_gate_destroy(gate);
    stereo_delay_destroy(delay);
    trance_gate_destroy(NULL);
    stereo_delay_destroy(NULL);
    return failed;
}

enum
{
    kFrames = 40
};

/* Frames cast from a caller's float buffer need only a float's alignment: here
 * they start 4 bytes past a 16-byte boundary, in and out, and in place. Returns
 * 0 when every check passed, else the number of the first that failed. */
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
        setHalfRingDelay(delay);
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
