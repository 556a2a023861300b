/*
 * Tests the modulation matrix processor inside a small test voice. It checks that the matrix
 * registers every pin its children declare and gives each child the same pin objects, that lookups
 * never invent pins, and that its own source pins follow note-ons, parameters, pitch bend,
 * pressure, note expressions and glide. The fixture voice has one route from the amp envelope to
 * the amplifier. Matrix sources are read by index through pin(), and parameters are written as
 * normalized values converted from plain units. A last test builds a matrix by hand with two
 * children that declare the same pin id.
 */
#include "components/modulation/matrix/processor.h"

#include "tests/components/modulation/test_voice.h"
#include "tests/support/allocation_counter.h"

#include "pluginterfaces/vst/ivstnoteexpression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vantle::Test;
using namespace Tolvek::Components::Modulation;

namespace
{

// Matrix-owned pins combine an index with the matrix's own component id, just as child pins
// combine theirs.
constexpr int32_t matrixPin(int32_t index)
{
    return pinId(index, Id::kModMatrix);
}

// Normalized values of the matrix parameters from their plain values.
float pitchBendNorm(float percent)
{
    // Maps -100..100 % to 0..1; for example, -50 % gives 0.25.
    return (percent + 100.f) / 200.f;
}
float bendRangeNorm(float semitones)
{
    // Maps 1..64 semitones to 0..1; for example, 12 semitones gives 11/63.
    return (semitones - 1.f) / 63.f;
}
float glideNorm(float seconds)
{
    // Maps 0.001..1 s to 0..1; for example, 0.1 s gives 0.099/0.999 ≈ 0.0991.
    return (seconds - 0.001f) / 0.999f;
}

// A note expression a new note receives, and the value its pin should then read.
struct ExpressionCase
{
    const char* name;
    Steinberg::Vst::NoteExpressionTypeID type;
    double value;
    int32_t pin;
    float expected;
};

struct MatrixVoice : ::testing::Test
{
    // One route, so the registry holds a slot's Depth pin as well.
    TestVoice voice{{{40, pinId(0, Id::kAmpEnv), pinId(0, Id::kAmp)}}};

    float pin(int32_t index) { return voice.source(matrixPin(index)); }
    float pinAfterExpression(const ExpressionCase& c)
    {
        // The note-on comes first because a note-on resets the expression sources. Sending the
        // expression afterwards leaves the pin holding only this case's value.
        voice.driver->noteOn(60);
        voice.driver->send(noteExpressionEvent(c.type, c.value));
        return pin(c.pin);
    }
    void setParameter(uint32_t index, float normalized)
    {
        voice.matrixComponent->setParameter(index, normalized);
    }
};

} // namespace

TEST_F(MatrixVoice, RegistersEveryDeclaredPinAndAttachesItToItsDock)
{
    const Matrix::Processor& m = *voice.matrix;
    // 12 matrix sources, the envelope output and the LFO output.
    EXPECT_EQ(m.pinCount(kSource), 14u);
    // Oscillator 6, LFO 2, amplifier 2, the route's Depth 1.
    EXPECT_EQ(m.pinCount(kTarget), 11u);

    // For every child, each pin its dock lists must be the very object the registry returns for
    // that child's id and direction. That way a child's writes and a route's reads meet on one
    // pin.
    for (const auto& child : m.children())
    {
        SCOPED_TRACE(child->getId());
        const auto& dock = child->dock;
        for (const auto& d : dock.targets)
            EXPECT_EQ(dock.targetPins.at(d.pin),
                      m.getPin(pinId(d.pin, child->getId()), kTarget).get());
        for (const auto& d : dock.sources)
            EXPECT_EQ(dock.sourcePins.at(d.pin),
                      m.getPin(pinId(d.pin, child->getId()), kSource).get());
    }
    ASSERT_EQ(m.dock.sourcePins.size(), 12u);
    // The matrix's own dock holds its 12 sources by index, and index 2 is the pitch bend source.
    EXPECT_EQ(m.dock.sourcePins[MatrixPin::kPitchBend], m.getPin(matrixPin(2), kSource).get());

    // Polarity and combination come from the declaring module's list.
    auto pitch = m.getPin(pinId(OscillatorPin::kPitch, Id::kOsc1), kTarget);
    auto level = m.getPin(pinId(OscillatorPin::kLevel, Id::kOsc1), kTarget);
    EXPECT_EQ(pitch->isBipolar(), 1);
    EXPECT_EQ(pitch->neutralValue(), 0.f);
    EXPECT_EQ(level->isBipolar(), 0);
    EXPECT_EQ(level->neutralValue(), 1.f);
}

TEST_F(MatrixVoice, LookupNeverInventsPins)
{
    const Matrix::Processor& m = *voice.matrix;
    // Id 0 names no pin in either direction. Failed lookups must not add entries, so the source
    // count is still 14 afterwards.
    EXPECT_EQ(m.getPin(0, kSource), nullptr);
    EXPECT_EQ(m.getPin(0, kTarget), nullptr);
    // Osc1 pitch exists only as a target.
    EXPECT_EQ(m.getPin(pinId(OscillatorPin::kPitch, Id::kOsc1), kSource), nullptr);
    EXPECT_EQ(m.pinCount(kSource), 14u);

    // An LFO's output and its speed input share a pin id and stay apart.
    const int32_t lfo0 = pinId(0, Id::kLfo1);
    auto output = m.getPin(lfo0, kSource);
    auto speed = m.getPin(lfo0, kTarget);
    ASSERT_NE(output, nullptr);
    ASSERT_NE(speed, nullptr);
    EXPECT_NE(output, speed);
}

TEST_F(MatrixVoice, NoteOnSetsTheNoteSources)
{
    EXPECT_EQ(pin(MatrixPin::kConstant), 0.f) << "Constant1 is 0 before the first note";

    // Key 76 is 12 semitones above 64, and the key track counts a semitone as 1/64, giving 12/64.
    voice.driver->noteOn(76, 0.8f);
    EXPECT_FLOAT_EQ(pin(MatrixPin::kVelocity), 0.8f);
    EXPECT_FLOAT_EQ(pin(MatrixPin::kKeyTrack), 12.f / 64.f);
    // The expression sources start at their neutral readings after a note-on: volume 1, and pan,
    // tuning and custom 0.
    EXPECT_EQ(pin(MatrixPin::kExpressionVolume), 1.f);
    EXPECT_EQ(pin(MatrixPin::kExpressionPan), 0.f);
    EXPECT_EQ(pin(MatrixPin::kExpressionTuning), 0.f);
    EXPECT_EQ(pin(MatrixPin::kExpressionCustom), 0.f);
    EXPECT_EQ(pin(MatrixPin::kConstant), 1.f);

    // The key track holds the note's key through the following runs.
    voice.driver->run();
    EXPECT_FLOAT_EQ(pin(MatrixPin::kKeyTrack), 12.f / 64.f);
    // The base note-on reached the children too.
    EXPECT_EQ(voice.osc().gate, 1);
    EXPECT_FLOAT_EQ(voice.osc().key, 12.f / 64.f);
}

TEST_F(MatrixVoice, PitchBendReachesTheBendRangeInKeyUnits)
{
    struct Case
    {
        const char* name;
        float rangeSemitones, bendPercent, expected;
    };
    // Bend in key units is range × bend fraction / 64. So 2 semitones at +100 % gives 2/64 =
    // 0.03125, and 12 semitones at -50 % gives -6/64 = -0.09375.
    const Case cases[] = {
        {"two_semitones_up", 2.f, 100.f, 0.03125f},
        {"half_down_of_an_octave", 12.f, -50.f, -0.09375f},
        {"full_range_is_64_semitones", 64.f, 100.f, 1.f},
        {"centre_is_zero", 24.f, 0.f, 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        setParameter(Matrix::Param::kBendRange, bendRangeNorm(c.rangeSemitones));
        setParameter(Matrix::Param::kPitchBend, pitchBendNorm(c.bendPercent));
        // A run comes before each reading, since these sources are read after the voice has
        // processed the new parameters.
        voice.driver->run();
        EXPECT_NEAR(pin(MatrixPin::kPitchBend), c.expected, 1e-6f);
        // Semitones as the oscillator would hear them.
        EXPECT_NEAR(pin(MatrixPin::kPitchBend) * 64.f, c.rangeSemitones * c.bendPercent / 100.f,
                    1e-4f);
    }
}

TEST_F(MatrixVoice, ControllerSourcesFollowTheirParametersEveryRun)
{
    setParameter(Matrix::Param::kModWheel, 0.3f);
    setParameter(Matrix::Param::kAfterTouch, 0.6f);
    setParameter(Matrix::Param::kAuxIn, 1.f);
    voice.driver->run();
    EXPECT_FLOAT_EQ(pin(MatrixPin::kModWheel), 0.3f);
    EXPECT_FLOAT_EQ(pin(MatrixPin::kAfterTouch), 0.6f);
    EXPECT_FLOAT_EQ(pin(MatrixPin::kAuxIn), 1.f);

    // Dropping the wheel back to 0 after a run shows the pin keeps following its parameter on
    // later runs, not just the first.
    setParameter(Matrix::Param::kModWheel, 0.f);
    voice.driver->run();
    EXPECT_EQ(pin(MatrixPin::kModWheel), 0.f);
}

TEST_F(MatrixVoice, NoteExpressionsScaleToTheirPins)
{
    using namespace Steinberg::Vst;
    // Volume scales 0..1 to 0..4, with 0.25 at unity. Pan maps 0..1 to -1..1. Tuning spans ±120
    // semitones, which is ±120/64 = ±1.875 in key units. The id 100000 reaches the custom pin
    // unchanged.
    const ExpressionCase cases[] = {
        {"volume_quarter_is_unity", kVolumeTypeID, 0.25, MatrixPin::kExpressionVolume, 1.f},
        {"volume_full_is_four", kVolumeTypeID, 1.0, MatrixPin::kExpressionVolume, 4.f},
        {"pan_left", kPanTypeID, 0.0, MatrixPin::kExpressionPan, -1.f},
        {"pan_right", kPanTypeID, 1.0, MatrixPin::kExpressionPan, 1.f},
        {"tuning_top_is_120_semitones", kTuningTypeID, 1.0, MatrixPin::kExpressionTuning, 1.875f},
        {"tuning_centre", kTuningTypeID, 0.5, MatrixPin::kExpressionTuning, 0.f},
        {"tuning_bottom", kTuningTypeID, 0.0, MatrixPin::kExpressionTuning, -1.875f},
        {"custom_passes", 100000, 0.3, MatrixPin::kExpressionCustom, 0.3f},
    };
    for (const ExpressionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(pinAfterExpression(c), c.expected);
    }

    // Other expression types change nothing; a note-on resets all four.
    voice.driver->send(noteExpressionEvent(kBrightnessTypeID, 0.9));
    // Brightness is not mapped to any of the four pins, so the custom pin keeps 0.3 from the last
    // case.
    EXPECT_FLOAT_EQ(pin(MatrixPin::kExpressionCustom), 0.3f);
    voice.driver->noteOn(60);
    EXPECT_EQ(pin(MatrixPin::kExpressionVolume), 1.f);
    EXPECT_EQ(pin(MatrixPin::kExpressionTuning), 0.f);
    EXPECT_EQ(pin(MatrixPin::kExpressionCustom), 0.f);
}

TEST_F(MatrixVoice, PressureAndExpressionsStayInTheMatrix)
{
    voice.driver->noteOn(60);
    voice.driver->send(polyPressureEvent(0.6f));
    voice.driver->send(noteExpressionEvent(Steinberg::Vst::kPanTypeID, 0.75));
    // The matrix takes pressure and note expressions itself. The oscillator probe's counters show
    // neither event type was passed on to it.
    EXPECT_FLOAT_EQ(pin(MatrixPin::kPolyPressure), 0.6f);
    EXPECT_FLOAT_EQ(pin(MatrixPin::kExpressionPan), 0.5f);
    EXPECT_EQ(voice.osc().polyPressureEvents, 0);
    EXPECT_EQ(voice.osc().noteExpressionEvents, 0);

    // Pressure belongs to the voice until the next pressure event.
    voice.driver->noteOn(62);
    // A new note-on resets the expressions but not pressure, so 0.6 survives it.
    EXPECT_FLOAT_EQ(pin(MatrixPin::kPolyPressure), 0.6f);
}

// A host's pressure or expression value outside 0..1 counts as the nearer end;
// one that is no number changes nothing. Neither reaches a pin as an infinity.
TEST_F(MatrixVoice, HostValuesOutsideTheUnitRangeAreHeldToIt)
{
    using namespace Steinberg::Vst;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Out-of-range values count as the nearer end before scaling: 5e146 and infinity count as 1
    // (volume 4), -3 as 0 (pan -1), and -inf as 0. A NaN is dropped, so volume keeps the unity set
    // by the note-on.
    const ExpressionCase cases[] = {
        {"volume_huge", kVolumeTypeID, 5e146, MatrixPin::kExpressionVolume, 4.f},
        {"volume_infinite", kVolumeTypeID, inf, MatrixPin::kExpressionVolume, 4.f},
        {"volume_nan_keeps_unity", kVolumeTypeID, nan, MatrixPin::kExpressionVolume, 1.f},
        {"pan_negative", kPanTypeID, -3.0, MatrixPin::kExpressionPan, -1.f},
        {"tuning_huge", kTuningTypeID, 1e300, MatrixPin::kExpressionTuning, 1.875f},
        {"custom_below", 100000, -inf, MatrixPin::kExpressionCustom, 0.f},
    };
    for (const ExpressionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pinAfterExpression(c), c.expected);
    }

    voice.driver->send(polyPressureEvent(0.5f));
    // A NaN pressure leaves the previous 0.5, infinity clamps to 1, and -2 clamps to 0.
    voice.driver->send(polyPressureEvent(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(pin(MatrixPin::kPolyPressure), 0.5f);
    voice.driver->send(polyPressureEvent(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(pin(MatrixPin::kPolyPressure), 1.f);
    voice.driver->send(polyPressureEvent(-2.f));
    EXPECT_EQ(pin(MatrixPin::kPolyPressure), 0.f);
}

TEST_F(MatrixVoice, GlideMovesTheKeyTrackLinearlyOverGlideTime)
{
    // Glide time is 0.1 s. Key 64 reads as key track 0, and the glide toward 0.5 is linear. So at
    // 0.02 s the track is a fifth of the way, 0.1, and after 0.1 s it holds 0.5.
    setParameter(Matrix::Param::kGlideTime, glideNorm(0.1f));
    voice.driver->noteOn(64); // key 0
    voice.driver->run();
    EXPECT_EQ(pin(MatrixPin::kKeyTrack), 0.f);

    voice.driver->send(glideEvent(0.5f));
    struct Step
    {
        double seconds; // of runs since the glide started, cumulative
        float expected;
    };
    const Step steps[] = {{0.02, 0.1f}, {0.05, 0.25f}, {0.1, 0.5f}, {0.2, 0.5f}};
    double elapsed = 0.0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.seconds);
        // Each step runs only the time since the previous step, so the step times stay cumulative
        // from the glide's start.
        voice.driver->runSeconds(s.seconds - elapsed);
        elapsed = s.seconds;
        EXPECT_NEAR(pin(MatrixPin::kKeyTrack), s.expected, 1e-4f);
    }

    // A note-on jumps: a note that starts a voice never glides.
    voice.driver->noteOn(40);
    voice.driver->run();
    // Key 40 is 24 semitones below 64, so the track jumps straight to -24/64 after one run.
    EXPECT_FLOAT_EQ(pin(MatrixPin::kKeyTrack), -24.f / 64.f);
}

TEST_F(MatrixVoice, NoteOnRunsAndEventsDoNotAllocate)
{
    // Warm up once so one-time lazy work outside the engine is done.
    voice.driver->noteOn(60);
    voice.driver->run();

    AllocationCounter counter;
    voice.driver->noteOn(67, 0.5f);
    voice.driver->send(polyPressureEvent(0.2f));
    voice.driver->send(noteExpressionEvent(Steinberg::Vst::kTuningTypeID, 0.7));
    voice.driver->send(glideEvent(0.1f));
    for (int i = 0; i < 100; ++i)
        voice.driver->run(i % 2 ? 64 : 17);
    voice.driver->send(noteOffEvent(67));
    voice.driver->run();
    EXPECT_EQ(counter.count(), 0u);
}

TEST(MatrixRegistry, ARepeatedPinIdGoesToTheNewerPinAndTheOlderStaysValid)
{
    // The probe oscillators take no parameters, so both share one empty table.
    static const Tolvek::Parameter::ParameterTable kNoParameters;
    auto component = makeModule<GenericModule<Matrix::Processor>>(
        Id::kModMatrix, Tolvek::Parameter::MatrixParameters());
    component->add(makeModule<GenericModule<OscillatorProbe>>(Id::kOsc1, kNoParameters));
    // Both children carry component id Osc1, so they declare the same width pin id.
    component->add(makeModule<GenericModule<OscillatorProbe>>(Id::kOsc1, kNoParameters));
    auto route = makeModule<RouteComponent>(40, Tolvek::Parameter::SlotParameters());
    // The route sends the matrix constant, 1 after a note-on, at 100 % depth into Osc1's width.
    route->source = pinId(MatrixPin::kConstant, Id::kModMatrix);
    route->target = pinId(OscillatorPin::kWidth, Id::kOsc1);
    route->setParameter(Slot::Param::kDepth, depthNorm(100.f));
    component->add(route);
    auto matrix = std::static_pointer_cast<Matrix::Processor>(component->createProcessor());

    auto& older = static_cast<OscillatorProbe&>(*matrix->children()[0]);
    auto& newer = static_cast<OscillatorProbe&>(*matrix->children()[1]);
    const int32_t width = pinId(OscillatorPin::kWidth, Id::kOsc1);
    // The registry entry is the newer child's pin, while the older child keeps a separate pin
    // object of its own.
    EXPECT_EQ(matrix->getPin(width, kTarget).get(), newer.dock.targetPins[OscillatorPin::kWidth]);
    EXPECT_NE(older.dock.targetPins[OscillatorPin::kWidth],
              newer.dock.targetPins[OscillatorPin::kWidth]);

    VoiceDriver driver(matrix);
    driver.noteOn(60);
    driver.run();
    driver.run();
    // After the note-on and two runs, the newer probe reads 1 through the route, and the older one
    // reads 0 from its own unconnected pin.
    EXPECT_EQ(newer.read[OscillatorPin::kWidth], 1.f);
    EXPECT_EQ(older.read[OscillatorPin::kWidth], 0.f) << "unconnected, but still a live pin";
}
