#pragma once

/*
 * Flat C interface of the trance gate and the stereo delay.
 *
 * Each effect is an opaque handle made by its create function and freed by its
 * destroy function; the handle comes first in every call. Only the handle and
 * plain records cross this boundary, so the header compiles as C11 and as C++.
 *
 * Contract for every function:
 * - A NULL handle (or NULL frame pointer) is harmless: the call does nothing and
 *   returns 0/false.
 * - Nothing throws and nothing stops the process. An index or length outside the
 *   documented range leaves the state exactly as it was.
 * - Only create, destroy and stereo_delay_resize allocate or free memory
 *   ([ui] thread). Every other call is real-time safe ([audio] thread): no
 *   allocation, no lock, no I/O.
 * - A handle belongs to one thread at a time; nothing here locks.
 */

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
#define VANTLE_DSPLIB_NOEXCEPT noexcept
// clang-format off
#define VANTLE_DSPLIB_BEGIN_DECLS extern "C" {
#define VANTLE_DSPLIB_END_DECLS }
// clang-format on
#else
#define VANTLE_DSPLIB_NOEXCEPT
#define VANTLE_DSPLIB_BEGIN_DECLS
#define VANTLE_DSPLIB_END_DECLS
#endif

VANTLE_DSPLIB_BEGIN_DECLS

/* One stereo sample: lanes[0] left, lanes[1] right, lanes[2] and lanes[3] spare
 * (callers set them to 0). Needs no alignment beyond a float's, so a caller may
 * pass frames cast from any float buffer; callers that want vector-friendly
 * frames align their own storage. */
typedef struct AudioFrame
{
    float lanes[4];
} AudioFrame;

/* ------------------------------------------------------------------------- */
/* Trance gate: a 32-step, two-row gain pattern clocked by the host's musical
 * position, with shuffle, stereo width, smoothing (contour), depth (mix), a
 * start delay and a fade-in. Note lengths are whole-note fractions
 * (0.0625 = a sixteenth). */

typedef struct TranceGateState TranceGateState;

/* [ui] A gate at its defaults (all steps 0, 32 steps, 1/32 speed, mix 0.5,
 * width 1, contour 0.01 s, 44100 Hz); NULL when memory is short. */
TranceGateState* trance_gate_create(void) VANTLE_DSPLIB_NOEXCEPT;
/* [ui] Frees the gate; NULL is ignored. */
void trance_gate_destroy(TranceGateState* gate) VANTLE_DSPLIB_NOEXCEPT;

/* [audio] Sample rate in Hz; also sets the contour smoother for it. */
void trance_gate_set_sample_rate(TranceGateState* gate, float sampleRate) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Host tempo in BPM. The gate follows the project time only, so this
 * does not change its timing. */
void trance_gate_set_tempo(TranceGateState* gate, float bpm) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Host musical position in quarter notes; call once per processing call,
 * before its frames. Step changes take effect at the first frame of a call. */
void trance_gate_set_project_time(TranceGateState* gate,
                                  double quarterNotes) VANTLE_DSPLIB_NOEXCEPT;

/* [audio] Gain of one pattern cell (0 closed .. 1 open). row 0 feeds the left
 * channel, row 1 the right in stereo mode. row >= 2 or step >= 32 is ignored. */
void trance_gate_set_step(TranceGateState* gate, uint64_t row, uint64_t step,
                          float value) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Active steps: 0 counts as 1, more than 32 as 32. */
void trance_gate_set_step_count(TranceGateState* gate, uint64_t count) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Current step 0..31; a position >= 32 is ignored. */
void trance_gate_set_step_pos(TranceGateState* gate, uint64_t position) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Current step, 0..31 (0 for a NULL handle). */
uint64_t trance_gate_step_pos(const TranceGateState* gate) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Step length as a whole-note fraction; a length that is not > 0 is
 * ignored. 1/16, 1/32, 1/64 and 1/128 steps can be shuffled. */
void trance_gate_set_speed(TranceGateState* gate, float noteLength) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] true: the right channel plays row 1; false: both play row 0. */
void trance_gate_set_stereo(TranceGateState* gate, bool stereo) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Stereo width 0..1: 1 keeps the rows apart, 0 opens both channels
 * whenever either row is open. */
void trance_gate_set_width(TranceGateState* gate, float width) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Swing 0..1: a shuffled step stays closed for its first 0.75 * shuffle. */
void trance_gate_set_shuffle(TranceGateState* gate, float shuffle) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Gate depth 0..1: 0 passes the input, 1 applies the full pattern. */
void trance_gate_set_mix(TranceGateState* gate, float mix) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Smoothing time in seconds (gains settle to e^-5 within it). */
void trance_gate_set_contour(TranceGateState* gate, float seconds) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Start delay as a whole-note fraction; 0 switches it off. */
void trance_gate_set_delay(TranceGateState* gate, float noteLength) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Fade-in length as a whole-note fraction; 0 switches it off. */
void trance_gate_set_fade_in(TranceGateState* gate, float noteLength) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Starts the pattern, the delay and the fade-in again from step 0.
 * Lengths as for set_delay and set_fade_in; with a delay the gate opens from
 * the dry level when it ends. */
void trance_gate_restart(TranceGateState* gate, float delayNoteLength,
                         float fadeInNoteLength) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Back to a newly created gate at the current sample rate: pattern,
 * settings, clocks, step position and smoother alike, so no earlier value is
 * left anywhere. The caller hands its settings over again. */
void trance_gate_reset(TranceGateState* gate) VANTLE_DSPLIB_NOEXCEPT;

/* [audio] Presets the smoother: fully open while a delay is pending, else closed. */
void trance_gate_reset_smoother(TranceGateState* gate) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Gates one frame into out (lanes 0 and 1; lanes 2 and 3 of out are
 * left alone unless the delay passes the whole frame through). in and out may
 * be the same frame. Returns true when the step just advanced to a shuffled step. */
bool trance_gate_process(TranceGateState* gate, const AudioFrame* in,
                         AudioFrame* out) VANTLE_DSPLIB_NOEXCEPT;

/* ------------------------------------------------------------------------- */
/* Stereo delay: one ring per channel, interpolated read heads that glide to a
 * new time at 0.7 or 1.3 times normal speed, a low cut then a high cut in the
 * wet path, and feedback. process returns the wet signal only. */

typedef struct StereoDelayState StereoDelayState;

/* Longest ring stereo_delay_resize accepts: every position in it is exact as a
 * float (2^24 samples, about 5.8 minutes at 48 kHz). */
#define STEREO_DELAY_MAX_LENGTH 16777216u

/* [ui] A delay with two silent 8000-sample rings and feedback 0.75; NULL when
 * memory is short. */
StereoDelayState* stereo_delay_create(void) VANTLE_DSPLIB_NOEXCEPT;
/* [ui] Frees the rings and the state; NULL is ignored. */
void stereo_delay_destroy(StereoDelayState* delay) VANTLE_DSPLIB_NOEXCEPT;
/* [ui] Makes both rings `length` samples long, keeping their first samples and
 * adding silence. Write and read positions beyond the new end are wrapped into
 * it; call stereo_delay_reset_heads afterwards to place the heads. A length of
 * 0 or above STEREO_DELAY_MAX_LENGTH, or a failed allocation, changes nothing.
 * True when both rings are now `length` samples long. */
bool stereo_delay_resize(StereoDelayState* delay, uint64_t length) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Silences both rings and the wet filters' memory; the heads stay. */
void stereo_delay_clear(StereoDelayState* delay) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Sample rate in Hz (> 0); the filters follow at the next cutoff call. */
void stereo_delay_set_sample_rate(StereoDelayState* delay, float sampleRate) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Cutoff of the wet low-pass in Hz (>= 0; NaN or negative is ignored). */
void stereo_delay_set_hi_cut(StereoDelayState* delay, float hz) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Cutoff of the wet high-pass in Hz (>= 0; NaN or negative is ignored). */
void stereo_delay_set_lo_cut(StereoDelayState* delay, float hz) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Feedback gain of both channels (0..1). */
void stereo_delay_set_feedback(StereoDelayState* delay, float feedback) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Delay time as a fraction of the ring length (0 = one full ring). The
 * head glides there at 0.7 (longer) or 1.3 (shorter) times normal speed. A
 * negative, NaN or infinite time is ignored. */
void stereo_delay_set_time_left(StereoDelayState* delay, float ringFraction) VANTLE_DSPLIB_NOEXCEPT;
void stereo_delay_set_time_right(StereoDelayState* delay,
                                 float ringFraction) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] Silences both rings and the wet filters' memory and starts writing at
 * the top of the rings again, as a newly created (or resized) delay does; the
 * times, feedback, cutoffs and ring length stay. Call stereo_delay_reset_heads
 * afterwards to place the heads. */
void stereo_delay_reset(StereoDelayState* delay) VANTLE_DSPLIB_NOEXCEPT;

/* [audio] Puts both heads at their targets, moving at normal speed. */
void stereo_delay_reset_heads(StereoDelayState* delay) VANTLE_DSPLIB_NOEXCEPT;
/* [audio] One frame: out lanes 0 and 1 get the wet signal, lanes 2 and 3 copy
 * the input. in and out may be the same frame. */
void stereo_delay_process(StereoDelayState* delay, const AudioFrame* in,
                          AudioFrame* out) VANTLE_DSPLIB_NOEXCEPT;

VANTLE_DSPLIB_END_DECLS
