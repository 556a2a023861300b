/*
 * Builds the trance gate table once. Ten fixed rows sit at keys 64..73. Two banks of 32 on/off
 * step switches follow, left at keys 0..31 and right at 32..63, so the keys run 0..73 without
 * gaps. Step rows are named from a prefix plus the two-digit step number.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

#include <cstdio>
#include <string>

namespace Tolvek::Parameter
{

namespace
{

constexpr int kStepCount = 32;
// The right bank starts where the left bank ends, keeping the two banks contiguous.
constexpr int kRightStepsBase = 32;

// A patch starts with a simple rhythm in the first eight steps of each channel.
constexpr bool kStepOnByDefault[8] = {true, false, true, false, true, true, true, false};

std::string twoDigits(int number)
{
    char text[12]; // room for any int, so no text is ever cut
    // "%02d" pads to two digits: step 1 gives "01", and step 32 stays "32".
    std::snprintf(text, sizeof(text), "%02d", number);
    return text;
}

void addStepSwitches(ParameterTable& table, int firstIndex, const char* namePrefix,
                     const char* shortPrefix)
{
    for (int step = 1; step <= kStepCount; ++step)
    {
        // The step <= 8 test keeps the index inside the eight-entry pattern; steps 9..32 start
        // off.
        const bool on = step <= 8 && kStepOnByDefault[step - 1];
        const std::string digits = twoDigits(step);
        // emplace leaves an existing key untouched, so a step whose key was already taken would be
        // skipped rather than replace that row.
        table.emplace(firstIndex + step - 1,
                      ParameterSpec(on ? 1.f : 0.f, &offOnConverter(), namePrefix + digits,
                                    shortPrefix + digits, "", kAutomatable));
    }
}

} // namespace

const ParameterTable& TGateParameters()
{
    static const ParameterTable table = []
    {
        const auto& speed = stepSpeedConverter();
        const auto& contour = contourConverter();
        const auto& length = stepLengthConverter();
        const auto& fade = fadeValueConverter();
        ParameterTable rows{
            {64, {1.f, &percentConverter(), "Mix", "Mix", "%", kAutomatable}},
            {65, {speed.toNormalized(2.f), &speed, "Speed", "Spd", "Note", kAutomatable}},
            {66, {contour.toNormalized(0.005f), &contour, "Contour", "Ctr", "s", kAutomatable}},
            {67, {length.toNormalized(8.f), &length, "Length", "Lgt", "Steps", kAutomatable}},
            {68, {0.f, &monoStereoConverter(), "Mode", "Mod", "", kAutomatable}},
            {69, {1.f, &percentConverter(), "Width", "Wdt", "%", kAutomatable}},
            {70, {0.f, &fade, "FadeIn", "FIn", "Note", kAutomatable}},
            {71, {0.f, &fade, "Delay", "Dly", "Note", kAutomatable}},
            {72, {0.f, &offOnConverter(), "Active", "Act", "", kAutomatable}},
            {73, {0.f, &percentConverter(), "Shuffle", "Sfl", "%", kAutomatable}},
        };
        // Step 1 of the left bank gets key 0, name "StepL01" and short name "L01".
        addStepSwitches(rows, 0, "StepL", "L");
        addStepSwitches(rows, kRightStepsBase, "StepR", "R");
        return rows;
    }();
    return table;
}

} // namespace Tolvek::Parameter
