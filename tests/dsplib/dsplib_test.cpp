/*
 * Drives the public C interface from C++. It asserts the AudioFrame layout, runs two checks
 * defined in a file compiled as C, and calls every entry point with null handles and null frames.
 * It then checks that the gate writes only lanes 0 and 1, that the delay copies lanes 2 and 3
 * through, and that both give the same result in place.
 */
#include "dsplib/dsplib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <type_traits>

// Each returns 0 when all its checks pass, or the number of the first check that failed, so
// EXPECT_EQ reports which one broke.
extern "C" int dsplib_c_round_trip(void);
extern "C" int dsplib_c_unaligned_frames(void);

namespace
{

// Four floats, no padding, no alignment above a float's, and plain to copy: a caller may cast any
// float buffer to frames, four floats per frame.
static_assert(sizeof(AudioFrame) == 16);
static_assert(alignof(AudioFrame) == alignof(float));
static_assert(std::is_standard_layout_v<AudioFrame> && std::is_trivially_copyable_v<AudioFrame>);

TEST(DsplibInterface, HeaderCompilesAndLinksAsC)
{
    EXPECT_EQ(dsplib_c_round_trip(), 0);
}

// A C caller casting a float buffer gets frames aligned to 4 bytes only.
TEST(DsplibInterface, FramesNeedOnlyFloatAlignment)
{
    EXPECT_EQ(dsplib_c_unaligned_frames(), 0);
}

// With a null handle, every setter must do nothing, every query must return 0 or false, and
// process must not touch out.
TEST(DsplibInterface, NullHandlesAreHarmless)
{
    const AudioFrame in{{1.f, 2.f, 3.f, 4.f}};
    AudioFrame out{{9.f, 9.f, 9.f, 9.f}};

    trance_gate_destroy(nullptr);
    trance_gate_set_sample_rate(nullptr, 48000.f);
    trance_gate_set_tempo(nullptr, 120.f);
    trance_gate_set_project_time(nullptr, 1.0);
    trance_gate_set_step(nullptr, 0, 0, 1.f);
    trance_gate_set_step_count(nullptr, 8);
    trance_gate_set_step_pos(nullptr, 1);
    // A null gate reports step 0 rather than reading through the pointer.
    EXPECT_EQ(trance_gate_step_pos(nullptr), 0u);
    trance_gate_set_speed(nullptr, 0.0625f);
    trance_gate_set_stereo(nullptr, true);
    trance_gate_set_width(nullptr, 0.5f);
    trance_gate_set_shuffle(nullptr, 0.5f);
    trance_gate_set_mix(nullptr, 0.5f);
    trance_gate_set_contour(nullptr, 0.02f);
    trance_gate_set_delay(nullptr, 0.25f);
    trance_gate_set_fade_in(nullptr, 0.25f);
    trance_gate_restart(nullptr, 0.25f, 0.25f);
    trance_gate_reset(nullptr);
    trance_gate_reset_smoother(nullptr);
    EXPECT_FALSE(trance_gate_process(nullptr, &in, &out));

    stereo_delay_destroy(nullptr);
    EXPECT_FALSE(stereo_delay_resize(nullptr, 1000));
    stereo_delay_clear(nullptr);
    stereo_delay_reset(nullptr);
    stereo_delay_set_sample_rate(nullptr, 48000.f);
    stereo_delay_set_hi_cut(nullptr, 1000.f);
    stereo_delay_set_lo_cut(nullptr, 100.f);
    stereo_delay_set_feedback(nullptr, 0.5f);
    stereo_delay_set_time_left(nullptr, 0.5f);
    stereo_delay_set_time_right(nullptr, 0.5f);
    stereo_delay_reset_heads(nullptr);
    stereo_delay_process(nullptr, &in, &out);

    // out was filled with 9s, so any write by a null-handle call would show here.
    for (float lane : out.lanes)
        EXPECT_EQ(lane, 9.f);
}

TEST(DsplibInterface, NullFramesAreIgnored)
{
    // destroy is the deleter, so both handles are freed on every exit, including after a failed
    // ASSERT.
    std::unique_ptr<TranceGateState, decltype(&trance_gate_destroy)> gate(trance_gate_create(),
                                                                          &trance_gate_destroy);
    std::unique_ptr<StereoDelayState, decltype(&stereo_delay_destroy)> delay(stereo_delay_create(),
                                                                             &stereo_delay_destroy);
    ASSERT_TRUE(gate && delay);
    const AudioFrame in{{1.f, 1.f, 0.f, 0.f}};
    AudioFrame out{{9.f, 9.f, 9.f, 9.f}};
    // Step 5 is set first so a changed position after the calls would show that a step was taken.
    trance_gate_set_step_pos(gate.get(), 5);
    EXPECT_FALSE(trance_gate_process(gate.get(), nullptr, &out));
    EXPECT_FALSE(trance_gate_process(gate.get(), &in, nullptr));
    // Still 5: a call with a null frame returns false and leaves the sequencer position where it
    // was.
    EXPECT_EQ(trance_gate_step_pos(gate.get()), 5u);
    stereo_delay_process(delay.get(), nullptr, &out);
    stereo_delay_process(delay.get(), &in, nullptr);
    for (float lane : out.lanes)
        EXPECT_EQ(lane, 9.f);
}

// The gate writes only the stereo lanes; the delay passes the spare lanes on.
// Both may work in place.
TEST(DsplibInterface, SpareLanesAndInPlaceProcessing)
{
    std::unique_ptr<TranceGateState, decltype(&trance_gate_destroy)> gate(trance_gate_create(),
                                                                          &trance_gate_destroy);
    std::unique_ptr<StereoDelayState, decltype(&stereo_delay_destroy)> delay(stereo_delay_create(),
                                                                             &stereo_delay_destroy);
    ASSERT_TRUE(gate && delay);
    trance_gate_set_stereo(gate.get(), true);
    trance_gate_set_step(gate.get(), 0, 0, 1.f);
    const AudioFrame in{{0.8f, -0.4f, 3.f, 4.f}};

    // Lanes 2 and 3 of out start at 7 and 8 and must keep those values, not take 3 and 4 from in.
    AudioFrame out{{0.f, 0.f, 7.f, 8.f}};
    trance_gate_process(gate.get(), &in, &out);
    EXPECT_EQ(out.lanes[2], 7.f);
    EXPECT_EQ(out.lanes[3], 8.f);
    // Mix 0.5 with the right row closed: half level on the right only.
    EXPECT_FLOAT_EQ(out.lanes[0], 0.8f);
    EXPECT_FLOAT_EQ(out.lanes[1], -0.2f);

    // A second gate with the same settings starts from the same state, so its in-place output must
    // match out bit for bit.
    std::unique_ptr<TranceGateState, decltype(&trance_gate_destroy)> twin(trance_gate_create(),
                                                                          &trance_gate_destroy);
    trance_gate_set_stereo(twin.get(), true);
    trance_gate_set_step(twin.get(), 0, 0, 1.f);
    AudioFrame inPlace = in;
    trance_gate_process(twin.get(), &inPlace, &inPlace);
    EXPECT_EQ(inPlace.lanes[0], out.lanes[0]);
    EXPECT_EQ(inPlace.lanes[1], out.lanes[1]);

    std::unique_ptr<StereoDelayState, decltype(&stereo_delay_destroy)> delayTwin(
        stereo_delay_create(), &stereo_delay_destroy);
    // Both delays get a 16-slot ring with the left time at 0.25, which is 4 frames; the right time
    // is left at its default.
    for (auto* d : {delay.get(), delayTwin.get()})
    {
        stereo_delay_resize(d, 16);
        stereo_delay_set_sample_rate(d, 48000.f);
        stereo_delay_set_time_left(d, 0.25f);
        stereo_delay_reset_heads(d);
    }
    // 40 frames wrap the 16-slot ring twice, so the in-place comparison covers the write index
    // folding.
    for (int i = 0; i < 40; ++i)
    {
        const AudioFrame x{{static_cast<float>(i), -static_cast<float>(i), 3.f, 4.f}};
        AudioFrame wet{};
        stereo_delay_process(delay.get(), &x, &wet);
        // wet starts zeroed, so 3 and 4 here can only have come from the input's spare lanes.
        EXPECT_EQ(wet.lanes[2], 3.f);
        EXPECT_EQ(wet.lanes[3], 4.f);
        AudioFrame own = x;
        stereo_delay_process(delayTwin.get(), &own, &own);
        // On every frame the in-place run must equal the run with separate buffers.
        EXPECT_EQ(own.lanes[0], wet.lanes[0]);
        EXPECT_EQ(own.lanes[1], wet.lanes[1]);
    }
}

} // namespace
