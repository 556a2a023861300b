/*
 * Tests ComponentParameter through ParameterConverter adapters over LinearConverter test doubles
 * and over the shared converters. The tests cover clamping and quantising in setNormalized, and
 * setPlain storing plain values exactly while leaving the normalized value unclamped. They also
 * check that the constructor's default stays until a change or reset, that non-finite inputs are
 * ignored, that modulation uses the converter range and that a missing converter is refused.
 */
#include "audiocore/component_parameter.h"

#include "parameter/shared_converters.h"
#include "tests/audiocore/test_doubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace Tolvek::AudioCore;
using Vantle::Test::LinearConverter;

namespace
{

// The adapter keeps the converter's address, so the converter must outlive the setup; the last
// field marks the parameter persistent.
ParameterSetup setupFor(const LinearConverter& converter, float defaultValue)
{
    return {defaultValue,
            std::make_shared<ParameterConverter<Tolvek::Parameter::IConverter>>(&converter), true};
}

// Rounds plain values to whole numbers: 0.503 maps to 0.6, which rounds to 1, whose normalized
// value is 101 / 200 = 0.505.
const LinearConverter kBipolarWhole(-100.f, 100.f, true);
const LinearConverter kList = Vantle::Test::makeListConverter();
// Linear from 20 to 20000, so 0.5 gives 20 + 0.5 × 19980 = 10010.
const LinearConverter kCutoff(20.f, 20000.f);

} // namespace

TEST(ComponentParameter, SetNormalizedClampsAndQuantises)
{
    struct Case
    {
        const char* name;
        const LinearConverter* converter;
        float input, normalized, plain;
    };
    const Case cases[] = {
        {"above_one", &kCutoff, 1.7f, 1.f, 20000.f},
        {"below_zero", &kCutoff, -0.2f, 0.f, 20.f},
        {"plus_infinity", &kCutoff, std::numeric_limits<float>::infinity(), 1.f, 20000.f},
        {"continuous_midpoint", &kCutoff, 0.5f, 0.5f, 10010.f},
        {"list_rounds_down", &kList, 0.4f, 1.f / 3.f, 1.f},
        {"list_rounds_half_up", &kList, 0.5f, 2.f / 3.f, 2.f},
        {"whole_linear", &kBipolarWhole, 0.503f, 0.505f, 1.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ComponentParameter parameter(setupFor(*c.converter, 0.f));
        parameter.setNormalized(c.input);
        EXPECT_FLOAT_EQ(parameter.normalized, c.normalized);
        EXPECT_FLOAT_EQ(parameter.plain, c.plain);
    }
}

TEST(ComponentParameter, SetPlainDoesNotClampTheNormalizedValue)
{
    ComponentParameter parameter(setupFor(kCutoff, 0.f));
    // The plain value is held to the range end, while the normalized value keeps (30000 − 20) /
    // 19980, about 1.5.
    parameter.setPlain(30000.f);
    EXPECT_FLOAT_EQ(parameter.plain, 20000.f);
    EXPECT_GT(parameter.normalized, 1.f);
    EXPECT_FLOAT_EQ(parameter.normalized, (30000.f - 20.f) / 19980.f);

    ComponentParameter list(setupFor(kList, 0.f));
    list.setPlain(2.f);
    EXPECT_FLOAT_EQ(list.normalized, 2.f / 3.f);
    EXPECT_EQ(list.plain, 2.f);
}

TEST(ComponentParameter, ConstructorKeepsTheDefaultUntilTheFirstChange)
{
    // 0.6 of a four-entry list lies between entries 1 and 2.
    ComponentParameter parameter(setupFor(kList, 0.6f));
    EXPECT_EQ(parameter.normalized, 0.6f);
    EXPECT_EQ(parameter.plain, 2.f);

    // reset leaves the normalized value on the entry itself, 2/3, rather than the raw default.
    parameter.reset();
    EXPECT_FLOAT_EQ(parameter.normalized, 2.f / 3.f);
    EXPECT_EQ(parameter.plain, 2.f);

    parameter.setNormalized(0.f);
    // Resetting after a change returns to the same entry.
    parameter.reset();
    EXPECT_FLOAT_EQ(parameter.normalized, 2.f / 3.f);
}

TEST(ComponentParameter, NonNumbersLeaveTheValueAlone)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    ComponentParameter parameter(setupFor(kCutoff, 0.25f));
    // Unlike setNormalized(+inf), which clamps, these non-finite inputs change nothing; the
    // default 0.25 keeps plain at 20 + 0.25 × 19980 = 5015.
    parameter.setNormalized(nan);
    parameter.setPlain(nan);
    parameter.setPlain(inf);
    parameter.setPlain(-inf);
    EXPECT_EQ(parameter.normalized, 0.25f);
    EXPECT_FLOAT_EQ(parameter.plain, 5015.f);
}

TEST(ComponentParameter, AddModulationUsesTheConverterRange)
{
    ComponentParameter parameter(setupFor(kBipolarWhole, 0.5f));
    // The results equal plain + amount × 200 (the range width), clamped: 90 + 20 gives 110, held
    // to 100, and −90 − 200 is held to −100.
    EXPECT_FLOAT_EQ(parameter.addModulation(90.f, 0.1f), 100.f);
    EXPECT_FLOAT_EQ(parameter.addModulation(0.f, -0.25f), -50.f);
    EXPECT_FLOAT_EQ(parameter.addModulation(-90.f, -1.f), -100.f);
}

TEST(ComponentParameter, SetupWithoutConverterIsRefused)
{
    // A setup with a null converter must throw.
    EXPECT_THROW(ComponentParameter(ParameterSetup{0.5f, nullptr, true}), std::invalid_argument);
}

TEST(ComponentParameter, SetPlainKeepsEveryContinuousValueBitForBit)
{
    // Values as a saved state holds them: anywhere in range, not only where
    // a knob position lands. The exponential and decibel trips move many of
    // them by an ulp or more.
    struct Case
    {
        const char* name;
        const Tolvek::Parameter::IConverter* converter;
        float low, high;
    };
    namespace P = Tolvek::Parameter;
    const Case cases[] = {
        {"cutoff_hz", &P::cutoffConverter(), 20.f, 22050.f},
        {"lfo_rate_hz", &P::lfoRateConverter(), 0.01f, 30.f},
        {"envelope_time_s", &P::envelopeTimeConverter(), 0.001f, 32.f},
        {"contour_s", &P::contourConverter(), 0.001f, 4.f},
        {"volume_db", &P::volumeDbConverter(), -95.f, 0.f},
        {"percent", &P::percentConverter(), 0.f, 100.f},
        {"glide_time_s", &P::glideTimeConverter(), 0.001f, 1.f},
    };
    int movedByTheTrip = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The adapter is the reference: it gives the expected normalized value and shows whether a
        // round trip would change a value.
        const ParameterConverter<P::IConverter> adapter(c.converter);
        ComponentParameter parameter(
            {0.f, std::make_shared<ParameterConverter<P::IConverter>>(c.converter), true});
        for (int k = 0; k <= 1000; ++k)
        {
            // 1001 evenly spaced values, both range ends included.
            const float value = c.low + (c.high - c.low) * static_cast<float>(k) / 1000.f;
            movedByTheTrip += adapter.toPlain(adapter.toNormalized(value)) != value;
            parameter.setPlain(value);
            // ASSERT stops the case at the first value that is not kept exactly and prints its
            // step k.
            ASSERT_EQ(parameter.plain, value) << k;
            EXPECT_EQ(parameter.normalized, adapter.toNormalized(value)) << k;
        }
    }
    // At least one value across all cases must fail the round trip, so the test really tells
    // keeping the value apart from recomputing it.
    EXPECT_GT(movedByTheTrip, 0) << "the cases show the rounding they guard against";
}

TEST(ComponentParameter, SetPlainStillRoundsClampsAndSteps)
{
    // Within float rounding of an allowed value, yet not one: whole numbers,
    // list entries and range ends come from the converter.
    namespace P = Tolvek::Parameter;
    struct Case
    {
        const char* name;
        const P::IConverter* converter;
        float input, plain;
    };
    const Case cases[] = {
        {"whole_semitones", &P::pitchConverter(), std::nextafter(2.f, 3.f), 2.f},
        {"whole_voices", &P::polyphonyConverter(), std::nextafter(16.f, 0.f), 16.f},
        {"list_entry", &P::oscWaveConverter(), std::nextafter(1.f, 2.f), 1.f},
        {"above_the_range", &P::cutoffConverter(), std::nextafter(22050.f, 30000.f), 22050.f},
        {"far_above_the_range", &P::percentConverter(), 250.f, 100.f},
        {"below_the_floor", &P::volumeDbConverter(), -200.f, -96.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ComponentParameter parameter(
            {0.f, std::make_shared<ParameterConverter<P::IConverter>>(c.converter), true});
        parameter.setPlain(c.input);
        EXPECT_EQ(parameter.plain, c.plain);
    }
}
