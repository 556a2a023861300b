/* Compiled as strict C11: proves the public header stays C and that its
 * functions link with C linkage. */

#include "dsplib/dsplib.h"

#include <stddef.h>

_Static_assert(sizeof(AudioFrame) == 16, "AudioFrame is four floats");
_Static_assert(_Alignof(AudioFrame) == _Alignof(float), "AudioFrame needs no more than a float");

int dsplib_c_round_trip(void);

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
        /* A 64-sample ring at half its length: the impulse returns at frame 32. */
        stereo_delay_resize(delay, 64);
        stereo_delay_set_sample_rate(delay, 48000.f);
        stereo_delay_set_lo_cut(delay, 0.f);
        stereo_delay_set_hi_cut(delay, 1e12f);
        stereo_delay_set_feedback(delay, 0.f);
        stereo_delay_set_time_left(delay, 0.5f);
        stereo_delay_set_time_right(delay, 0.5f);
        stereo_delay_reset_heads(delay);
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
